/*
 * Counts the closing cells whose door stands at a loop. closingPassagesAtALoop gathers
 * neighbouring closing cells into one door, lists the open cells at its sides, and uses
 * reachedAround to see whether all of them can be reached from the first without touching the
 * door. Both searches take their neighbours from besideOf, which keeps steps from wrapping round
 * the board's edges.
 */
#include "tools/maze/door_loops.h"

#include <algorithm>
#include <vector>

namespace orvanel::maze {

namespace {

// The board's cells beside an entry, not those across its edge.
std::vector<int> besideOf(int entry) {
    std::vector<int> beside;
    // Entries run on from row to row, so with 80 columns entry 80 plus 1 is 81, the first cell of
    // the next row; the column tests keep that out.
    const int row = rowOfEntry(entry);
    const int column = columnOfEntry(entry);
    if (row > 1) {
        beside.push_back(entry - mazeColumns);
    }
    if (row < mazeRows) {
        beside.push_back(entry + mazeColumns);
    }
    if (column > 1) {
        beside.push_back(entry - 1);
    }
    if (column < mazeColumns) {
        beside.push_back(entry + 1);
    }
    return beside;
}

// The cells reached from `from` over open floor and leaps over single pits, never over the
// door's own cells.
std::vector<bool> reachedAround(const MazeGrid& grid, int from, const std::vector<bool>& door) {
    std::vector<bool> reached(mazeCellCount + 1, false);
    std::vector<int> queue = {from};
    reached[from] = true;
    const auto reach = [&](int entry) {
        if (!reached[entry] && !door[entry] && isOpen(grid.entry(entry))) {
            reached[entry] = true;
            queue.push_back(entry);
        }
    };
    // The queue grows while it is walked, so it is read by index. Cells are marked when they are
    // queued, so none is queued twice.
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int at = queue[next];
        for (int beside : besideOf(at)) {
            reach(beside);
            if (grid.entry(beside) != cell::Pit) {
                continue;
            }
            // A landing counts only if besideOf offers it. From 79 over a pit at 80 the sum gives
            // 81, which lies in the next row and is not beside 80.
            const std::vector<int> beyond = besideOf(beside);
            const int landing = beside + (beside - at);
            if (std::find(beyond.begin(), beyond.end(), landing) != beyond.end()) {
                reach(landing);
            }
        }
    }
    return reached;
}

}  // namespace

int closingPassagesAtALoop(const MazeGrid& grid) {
    std::vector<bool> seen(mazeCellCount + 1, false);
    int atALoop = 0;
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        if (seen[entry] || grid.entry(entry) != cell::ClosingPassage) {
            continue;
        }
        // The door: the closing cells side by side with this one.
        std::vector<bool> door(mazeCellCount + 1, false);
        std::vector<int> cells = {entry};
        seen[entry] = door[entry] = true;
        for (std::size_t next = 0; next < cells.size(); ++next) {
            for (int beside : besideOf(cells[next])) {
                if (!seen[beside] && grid.entry(beside) == cell::ClosingPassage) {
                    seen[beside] = door[beside] = true;
                    cells.push_back(beside);
                }
            }
        }
        // Its sides: the open cells beside it, or beyond a pit beside it that a leap crosses.
        std::vector<int> sides;
        for (int doorCell : cells) {
            for (int beside : besideOf(doorCell)) {
                if (!door[beside] && isOpen(grid.entry(beside))) {
                    sides.push_back(beside);
                }
                const std::vector<int> beyond = besideOf(beside);
                const int landing = beside + (beside - doorCell);
                // The landing must be found on the board before the grid is read there, so the
                // order of these tests matters.
                if (grid.entry(beside) == cell::Pit &&
                    std::find(beyond.begin(), beyond.end(), landing) != beyond.end() &&
                    isOpen(grid.entry(landing))) {
                    sides.push_back(landing);
                }
            }
        }
        if (sides.size() < 2) {
            continue;
        }
        // Steps and leaps work both ways, so one search from one side is enough: if it reaches the
        // others, they all reach one another.
        const std::vector<bool> reached = reachedAround(grid, sides.front(), door);
        bool round = true;
        for (int side : sides) {
            round = round && reached[side];
        }
        // A door counts with all its cells or none: two cells side by side at a loop add 2.
        atALoop += round ? static_cast<int>(cells.size()) : 0;
    }
    return atALoop;
}

}  // namespace orvanel::maze
