/*
 * Finds hidden walls that throw the marker back onto a crumbling floor, by looking at the two
 * cells before the wall along each of the four directions of approach.
 */
#include "tools/maze/floor_bounce.h"

#include <array>

namespace orvanel::maze {

namespace {

constexpr std::array<int, 4> allSteps = {-mazeColumns, -1, 1, mazeColumns};

// The cell `times` steps along from `entry`, or 0 off the board.
int cellAlong(int entry, int step, int times) {
    const int row = rowOfEntry(entry);
    const int column = columnOfEntry(entry);
    const bool acrossColumns = step == 1 || step == -1;
    // Only the coordinate that changes is moved and tested: with 80 columns, one step right from
    // entry 80 gives column 81 and so 0, not entry 81 in the next row.
    const int moved =
        (acrossColumns ? column : row) + times * (acrossColumns ? step : step / mazeColumns);
    const int limit = acrossColumns ? mazeColumns : mazeRows;
    return moved < 1 || moved > limit ? 0 : entry + times * step;
}

}  // namespace

bool bounceComesBackOntoAFloor(const MazeGrid& grid, int wall, int step) {
    const int before = cellAlong(wall, -step, 1);
    if (before == 0 || !isOpen(grid.entry(before))) {
        return false;
    }
    const int left = cellAlong(wall, -step, 2);
    // 0 is ruled out before the grid is read. For a marker going right into a wall at 100, the
    // open cell is 99 and the floor 98.
    return left != 0 && grid.entry(left) == cell::CrumblingFloor;
}

std::optional<int> wallThatBouncesOntoAFloor(const MazeGrid& grid) {
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        if (grid.entry(entry) != cell::HiddenWall) {
            continue;
        }
        for (int step : allSteps) {
            if (bounceComesBackOntoAFloor(grid, entry, step)) {
                return entry;
            }
        }
    }
    return std::nullopt;
}

}  // namespace orvanel::maze
