// Whether a closing passage stands at a real choice: at a loop, where another way leads round
// from one side of the door to the other, so that going through it commits the player to one
// branch rather than shutting a way that was the only one.
#pragma once

#include "game/maze_grid.h"

namespace orvanel::maze {

// The closing passages of the maze, cell by cell, whose door (the closing cells side by side)
// stands at a loop.
int closingPassagesAtALoop(const MazeGrid& grid);

}  // namespace orvanel::maze
