// What the generator aims at for each maze: its layout, corridor width, par window, pits and the
// share of its escaped cells each special kind gets. The level sets the difficulty.
#pragma once

#include "tools/maze/lattice.h"

namespace orvanel::maze {

struct MazePlan {
    int maze = 1;
    int level = 1;
    Layout layout = Layout::winding;
    int corridorWidth = 1;
    int parLow = 0;  // the par route's moves, aimed at
    int parHigh = 0;
    int pitJumps = 0;             // pits the true way must jump
    int decoyPits = 0;            // pits off the true way
    bool pitsAfterBends = false;  // a pit one cell after a turn: turn, then push at once
    bool landingTurns = false;    // a jump that lands where the way turns at once
    int escapedCells = 0;
    double crumblingShare = 0;
    double closingShare = 0;
    double hiddenPassageShare = 0;  // the rest are hidden walls
};

MazePlan planFor(int maze);

}  // namespace orvanel::maze
