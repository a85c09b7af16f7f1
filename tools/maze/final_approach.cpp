#include "tools/maze/final_approach.h"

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
    const int from = lattice.node(row, lattice.columns() - 1);
    const int last = lattice.nodeCells(from).back();
    const int wayRow = rowOfEntry(last);
    for (int column = columnOfEntry(last) + 1; column <= lastInnerColumn; ++column) {
        grid.at(wayRow, column) = cell::Passage;
    }
    for (int r = wayRow; r <= lastInnerRow; ++r) {
        grid.at(r, lastInnerColumn) = cell::Passage;
    }
}

}  // namespace orvanel::maze
