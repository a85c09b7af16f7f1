#include "tools/maze/final_approach.h"

#include <vector>

namespace orvanel::maze {

namespace {

// Rows of nodes kept below the row the way down leaves from.
constexpr int rowsBelowTheWayDown = 3;
constexpr int lastInnerColumn = mazeColumns - 1;
constexpr int lastInnerRow = mazeRows - 1;

}  // namespace

int wayDownRow(const Lattice& lattice, SeededRandom& random) {
    return random.below(lattice.rows() - rowsBelowTheWayDown);
}

void carveWayDown(const Lattice& lattice, int row, MazeGrid& grid) {
    const std::vector<int> cells = lattice.nodeCells(lattice.node(row, lattice.columns() - 1));
    // the node's top row, from its right-hand cell on
    const int from = cells[static_cast<std::size_t>(lattice.width() - 1)];
    const int wayRow = rowOfEntry(from);
    for (int column = columnOfEntry(from) + 1; column <= lastInnerColumn; ++column) {
        grid.at(wayRow, column) = cell::Passage;
    }
    for (int r = wayRow; r <= lastInnerRow; ++r) {
        grid.at(r, lastInnerColumn) = cell::Passage;
    }
}

}  // namespace orvanel::maze
