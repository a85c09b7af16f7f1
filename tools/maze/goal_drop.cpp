/*
 * Opens a passage from a node in the lattice's last column, right to the column inside the border
 * and then down to just above the goal.
 */
#include "tools/maze/goal_drop.h"

#include <vector>

namespace orvanel::maze {

void carveGoalDrop(MazeGrid& grid, const Lattice& lattice, int dropRow) {
    const int lastColumn = mazeColumns - 1;
    const int aboveGoal = mazeRows - 1;
    const std::vector<int> cells = lattice.nodeCells(lattice.node(dropRow, lattice.columns() - 1));
    // The top row of the node, from its right-hand cell on.
    const int from = cells[static_cast<std::size_t>(lattice.width() - 1)];
    const int row = rowOfEntry(from);
    for (int column = columnOfEntry(from) + 1; column <= lastColumn; ++column) {
        grid.at(row, column) = cell::Passage;
    }
    // Starts a row lower because the corner is carved already, and stops above the goal so that
    // its cell is not overwritten.
    for (int below = row + 1; below <= aboveGoal; ++below) {
        grid.at(below, lastColumn) = cell::Passage;
    }
}

}  // namespace orvanel::maze
