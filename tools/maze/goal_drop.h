// A way into the goal down the last column: the lattice keeps its last node column free, and
// the way leaves the last node of one row for a passage along it and down the last column.
#pragma once

#include "game/maze_grid.h"
#include "tools/maze/lattice.h"

namespace orvanel::maze {

// The node columns a lattice keeps free for the drop.
inline constexpr int dropColumnsKeptFree = 1;

// Carves the passage from the lattice's last node in that row to the last column, and the last
// column from there down to the cell above the goal.
void carveGoalDrop(MazeGrid& grid, const Lattice& lattice, int dropRow);

}  // namespace orvanel::maze
