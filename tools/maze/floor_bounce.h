// A bounce off a hidden wall sends the marker back over the cell it came from. A crumbling floor
// there has fallen by then, and a way that looked open leaves one step to find the turn.
#pragma once

#include <optional>

#include "game/maze_grid.h"

namespace orvanel::maze {

// Whether a marker that comes along `step` and bounces off `wall` comes back onto a crumbling
// floor: open floor before the wall, and a crumbling floor before that.
bool bounceComesBackOntoAFloor(const MazeGrid& grid, int wall, int step);

// The first hidden wall of the maze a bounce off which comes back onto a crumbling floor.
std::optional<int> wallThatBouncesOntoAFloor(const MazeGrid& grid);

}  // namespace orvanel::maze
