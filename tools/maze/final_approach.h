// The way to the goal down the right edge: from the lattice's last node column along a row to
// column 79, and straight down column 79 to the goal, so that a maze need not end along row 24.
#pragma once

#include "game/maze_grid.h"
#include "tools/maze/lattice.h"
#include "tools/maze/seeded_random.h"

namespace orvanel::maze {

// The node columns a lattice leaves free at the right for that way down.
inline constexpr int columnsKeptForTheWayDown = 1;

// The lattice row the way down leaves from, drawn so that the straight down column 79 is at
// least a few cells long.
int wayDownRow(const Lattice& lattice, SeededRandom& random);

// Carves the way from the node at that row and the last column to the cell above the goal.
void carveWayDown(const Lattice& lattice, int row, MazeGrid& grid);

}  // namespace orvanel::maze
