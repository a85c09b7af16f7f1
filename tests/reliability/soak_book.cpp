/*
 * Builds each maze in two passes over one shared random generator: the corridor and plain cells
 * are laid first, then randomly chosen cells off the corridor are overwritten with escaped kinds.
 * The loops leave row 1, column 1, row mazeRows and column mazeColumns as walls. Mazes are made in
 * number order, so the draws for one maze shift those of the next.
 */
#include "tests/reliability/soak_book.h"

#include <algorithm>
#include <vector>

#include "game/maze_code.h"

namespace orvanel::test {

namespace {

constexpr CellValue escapedKinds[] = {cell::HiddenPassage, cell::CrumblingFloor,
                                      cell::ClosingPassage, cell::HiddenWall};

bool onCorridor(int row, int column) {
    return column == 2 || row == mazeRows - 1;
}

// Most cells open, some walls, enough pits that a marker steered at random falls before long.
CellValue plainCell(std::mt19937& random) {
    // Rolls 0 to 69 give a passage, 70 to 89 a wall and 90 to 99 a pit.
    int roll = static_cast<int>(random() % 100);
    return roll < 70 ? cell::Passage : roll < 90 ? cell::Wall : cell::Pit;
}

MazeGrid soakMaze(int maze, std::mt19937& random) {
    MazeGrid grid;
    grid.cells.fill(cell::Wall);
    std::vector<int> interior;
    for (int row = 2; row < mazeRows; ++row) {
        for (int column = 2; column < mazeColumns; ++column) {
            if (onCorridor(row, column)) {
                grid.at(row, column) = cell::Passage;
            } else {
                grid.at(row, column) = plainCell(random);
                interior.push_back(cellEntry(row, column));
            }
        }
    }
    // After the shuffle the leading entries are distinct random cells, so no cell is escaped twice
    // and the count comes out exact.
    std::shuffle(interior.begin(), interior.end(), random);
    for (int escaped = 0; escaped < escapedCellCountOf(maze); ++escaped) {
        grid.entry(interior[static_cast<std::size_t>(escaped)]) =
            escapedKinds[random() % std::size(escapedKinds)];
    }
    return grid;
}

}  // namespace

std::map<int, MazeGrid> soakMazes(std::mt19937& random) {
    std::map<int, MazeGrid> mazes;
    for (int maze = 1; maze <= finalMaze; ++maze) {
        mazes[maze] = soakMaze(maze, random);
    }
    return mazes;
}

}  // namespace orvanel::test
