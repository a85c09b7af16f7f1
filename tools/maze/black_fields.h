// A black field: pits in a line with a single hidden passage among them, the one way through,
// which nothing on the board tells from the pits.
#pragma once

#include "game/maze_grid.h"

namespace orvanel::maze {

// The fewest black cells in a line that make a field.
inline constexpr int fewestFieldCells = 5;

// The hidden passages of the maze that are the one way through a black field.
int blackFieldsIn(const MazeGrid& grid);

}  // namespace orvanel::maze
