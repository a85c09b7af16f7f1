// What the generator aims at for each maze: its layout, corridor width, par window, pits and the
// escaped cells each special kind gets. The level sets the difficulty; inside a level the mazes
// alternate between those that ask for reading (many junctions) and those that ask for timing
// (many jumps), and each special kind first comes alone, where failing it is cheap.
#pragma once

#include "tools/maze/lattice.h"

namespace orvanel::maze {

struct MazePlan {
    int maze = 1;
    int level = 1;
    Layout layout = Layout::winding;
    int corridorWidth = 1;
    int extraLoops = 0;  // doors opened after the layout: a ring maze's own twist
    int parLow = 0;      // steps of the par route, aimed at
    int parHigh = 0;
    int pitJumps = 0;                  // pits the true way must jump
    int decoyPits = 0;                 // pits off the true way
    bool pitsAfterBends = false;       // a pit one cell after a turn: turn, then push at once
    bool landingTurns = false;         // a jump that lands where the way turns at once
    bool wallsBesideTakeOffs = false;  // hidden walls may stand beside the cell a jump leaves
    int escapedCells = 0;
    int hiddenPassageGaps = 0;  // short black gaps in plain view, each the only way on
    double crumblingShare = 0;
    double closingShare = 0;
    // The share laid first as hidden walls that lead astray; what the other kinds leave of the
    // escaped cells becomes hidden walls too.
    double falseLeadShare = 1;
    // How many of the par route's missed turns come back onto a crumbling floor, at most.
    int overshootTraps = 0;
    int longestFloorBehindTurn = 1;  // a longer one leaves no jump back
    // The lattice row whose last node the way leaves by a drop down the last column into the
    // goal; -1: the way comes to the goal along the bottom row.
    int dropRow = -1;
    // Of the pits the true way must jump, those laid in a row along its longest straight
    // stretch.
    int jumpsInARow = 0;
    // The way to the goal comes down column 79 rather than along row 24.
    bool comesDown = false;
    // A black gap that only a turn enters, between far-apart stretches of the true way: a hidden
    // short cut for whoever knows the maze.
    bool hiddenShortCut = false;
    // A black field between far-apart stretches of the true way: pits with one hidden passage.
    bool blackField = false;
    // A black gap of the same look that is a pit.
    bool decoyGap = false;
    // More crumbling floors off the par route, as bridges on the way back from a false lead.
    bool moreBridges = false;
};

MazePlan planFor(int maze);

}  // namespace orvanel::maze
