/*
 * Both measures read the moves recorded in the route without playing them again; the grid only
 * tells what kind of cell a move entered.
 */
#include "tools/maze/route_rhythm.h"

#include <algorithm>

namespace orvanel::maze {

namespace {

bool isHazard(CellValue value) {
    return value == cell::HiddenPassage || value == cell::CrumblingFloor ||
           value == cell::ClosingPassage || value == cell::BrightPassage;
}

}  // namespace

int quietestStretch(const MazeGrid& grid, const Route& route) {
    int quietest = 0;
    int lastHazard = -1;
    for (int k = 0; k < route.moves(); ++k) {
        const Move& move = route.steps[static_cast<std::size_t>(k)].move;
        const bool entered = move.kind == MoveKind::stepped || move.kind == MoveKind::leapt;
        if (move.jumpedPit || (entered && isHazard(grid.entry(move.after.entry)))) {
            if (lastHazard >= 0) {
                // Hazards at steps 3, 10 and 12 give 7; the stretches before the first and after
                // the last are not counted.
                quietest = std::max(quietest, k - lastHazard);
            }
            lastHazard = k;
        }
    }
    return quietest;
}

bool comesDownToTheGoal(const Route& route) {
    const int aboveGoal = cellEntry(mazeRows - 1, mazeColumns - 1);
    int before = startEntry;
    bool down = false;
    for (const RouteStep& step : route.steps) {
        // The last entry into the cell decides, and a move that stays on it changes nothing; a
        // leap from two rows above does not count as down.
        if (step.move.after.entry == aboveGoal && before != aboveGoal) {
            down = before == aboveGoal - mazeColumns;
        }
        before = step.move.after.entry;
    }
    return down;
}

}  // namespace orvanel::maze
