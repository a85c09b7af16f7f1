#include "tools/maze/maze_plan.h"

#include <array>

#include "game/maze_code.h"
#include "tools/maze/first_level_plans.h"
#include "tools/maze/maze_variety.h"
#include "tools/maze/ring_maze_plans.h"

namespace orvanel::maze {

namespace {

// Each level mixes its layouts: reading (branching, braided, looped, rooms, unbiased and the ring
// mazes) and timing (winding, corridors) in turn. Every other level has a ring maze, each drawn
// its own way, since rings cut alike make boards alike.
constexpr std::array<std::array<Layout, 10>, 10> levelLayouts = {{
    {Layout::corridors, Layout::branching, Layout::winding, Layout::rooms, Layout::braided,
     Layout::unbiased, Layout::winding, Layout::braided, Layout::rooms, Layout::branching},
    {Layout::rooms, Layout::corridors, Layout::braided, Layout::winding, Layout::branching,
     Layout::corridors, Layout::unbiased, Layout::spiral, Layout::braided, Layout::winding},
    {Layout::unbiased, Layout::corridors, Layout::braided, Layout::winding, Layout::rooms,
     Layout::corridors, Layout::braided, Layout::winding, Layout::rooms, Layout::corridors},
    {Layout::braided, Layout::corridors, Layout::unbiased, Layout::winding, Layout::rooms,
     Layout::corridors, Layout::spokedRings, Layout::winding, Layout::winding, Layout::corridors},
    {Layout::winding, Layout::braided, Layout::corridors, Layout::rooms, Layout::winding,
     Layout::rooms, Layout::corridors, Layout::braided, Layout::winding, Layout::rooms},
    {Layout::corridors, Layout::rooms, Layout::winding, Layout::braided, Layout::corridors,
     Layout::spiral, Layout::winding, Layout::unbiased, Layout::corridors, Layout::braided},
    {Layout::winding, Layout::braided, Layout::corridors, Layout::rooms, Layout::winding,
     Layout::winding, Layout::corridors, Layout::braided, Layout::winding, Layout::rooms},
    {Layout::corridors, Layout::winding, Layout::rooms, Layout::ringChain, Layout::winding,
     Layout::winding, Layout::winding, Layout::corridors, Layout::looped, Layout::winding},
    {Layout::winding, Layout::rooms, Layout::winding, Layout::looped, Layout::winding,
     Layout::winding, Layout::winding, Layout::rooms, Layout::winding, Layout::looped},
    {Layout::corridors, Layout::winding, Layout::winding, Layout::rooms, Layout::ringsInMaze,
     Layout::winding, Layout::winding, Layout::winding, Layout::winding, Layout::looped},
}};

// Doors opened across the rings of a ring maze: loops that make the rings a maze of choices
// rather than one way in and one way out. A few are enough: more join the way in to the way
// out and cut the way through the centre short.
constexpr int loopsPerRingMaze = 6;

struct LevelAim {
    int parLow;
    int parHigh;
    int pitJumps;
    int decoyPits;
};

// Par windows in steps overlap a little, so a level is harder as a whole, not maze by maze.
constexpr std::array<LevelAim, 10> levelAims = {{
    {70, 130, 2, 4},
    {120, 190, 3, 2},
    {160, 250, 3, 3},
    {200, 290, 3, 3},
    {240, 340, 4, 4},
    {310, 400, 4, 5},
    {360, 460, 6, 6},
    {380, 500, 6, 7},
    {420, 560, 6, 8},
    {470, 650, 8, 9},
}};

// Mazes drawn longer than their level-mates, near the end of the last level.
constexpr std::array<int, 3> longMazes = {96, 98, 99};
constexpr int longParLow = 560;
constexpr int longParHigh = 700;

// Maze 101 opens with a straight run of jumps along its top row, before the jumps that come
// straight after turns and go straight into them.
constexpr int finalOpeningJumps = 8;
constexpr int finalPitJumps = 10;

// A jump that lands where the way turns at once kills a late key more often than anything else:
// the marker bounces on the landing and walks back into the pit. Only the hardest levels have it.
constexpr int landingTurnsFrom = 11;

bool asksForTiming(Layout layout) {
    return layout == Layout::winding || layout == Layout::corridors;
}

// A closing passage shuts the way back, so it needs a layout where another way leads round.
bool hasLoops(Layout layout) {
    switch (layout) {
        case Layout::braided:
        case Layout::looped:
        case Layout::rooms:
        case Layout::spiral:
        case Layout::ringChain:
        case Layout::ringsInMaze:
        case Layout::spokedRings:
        case Layout::narrowRings:
        case Layout::braidedBranches:
            return true;
        default:
            return false;
    }
}

// How many missed turns come back onto a crumbling floor, and how long a floor behind a turn may
// be, by level (the finale is level 11). Each such floor kills a player whose key comes late
// there often enough to set the level's difficulty almost alone, so there are few of them.
constexpr std::array<int, 11> overshootTrapsByLevel = {0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4};

int overshootTrapsOf(int level) {
    return overshootTrapsByLevel[static_cast<std::size_t>(level - 1)];
}

int longestFloorBehindTurnOf(int level) {
    return level <= 3 ? 3 : 8;
}

// The share of hidden walls placed first as false leads, which send a player back over a
// changing floor; the cells the floors, doors and missed-turn traps leave are hidden walls too.
constexpr double falseLeadShareWithTraps = 0.2;

// The combined kinds, from maze 34 on.
void shareAllKinds(MazePlan& plan) {
    plan.crumblingShare = 0.1;
    plan.closingShare = hasLoops(plan.layout) ? 0.1 : 0;
    plan.falseLeadShare = falseLeadShareWithTraps;
    plan.overshootTraps = overshootTrapsOf(plan.level);
    plan.longestFloorBehindTurn = longestFloorBehindTurnOf(plan.level);
}

// Each special kind comes alone first: hidden walls at 11-12, crumbling floors at 13-14,
// closing passages at 31, hidden passages at 32-33; from then on they combine.
void shareEscapedCells(MazePlan& plan) {
    const int maze = plan.maze;
    if (maze <= 12) {
        return;  // all hidden walls
    }
    // A floor that falls or a door that shuts matters on the way back from a false lead, so the
    // mazes that bring one in keep some hidden walls, known from mazes 11 and 12.
    if (maze <= 14) {
        plan.crumblingShare = 0.3;
        plan.falseLeadShare = 0.4;
        return;
    }
    // From maze 15 on, floors also wait where a missed turn comes back, in the mazes that bring
    // in doors and hidden passages as well.
    plan.overshootTraps = overshootTrapsOf(plan.level);
    plan.longestFloorBehindTurn = longestFloorBehindTurnOf(plan.level);
    if (maze <= 30) {
        plan.crumblingShare = 0.1;
        plan.falseLeadShare = falseLeadShareWithTraps;
        return;
    }
    if (maze == 31) {
        plan.closingShare = 0.6;
        plan.falseLeadShare = 0.4;
        return;
    }
    if (maze <= 33) {
        plan.hiddenPassageGaps = 1;
        plan.falseLeadShare = falseLeadShareWithTraps;
        return;
    }
    shareAllKinds(plan);
    // The last level holds every kind.
    plan.hiddenPassageGaps = plan.level >= 7 && maze % 3 == 0 ? 2 : plan.level == 10 ? 1 : maze % 2;
}

}  // namespace

MazePlan planFor(int maze) {
    MazePlan plan;
    plan.maze = maze;
    plan.level = (maze - 1) / 10 + 1;
    plan.escapedCells = escapedCellCountOf(maze);
    const int place = (maze - 1) % 10;
    if (maze == finalMaze) {
        // Harder than the last level: long, with turns straight into jumps and jumps straight
        // into turns, on a layout of its own.
        plan.layout = Layout::serpentine;
        plan.parLow = 520;
        plan.parHigh = 800;
        plan.pitJumps = finalPitJumps;
        plan.jumpsInARow = finalOpeningJumps;
        plan.decoyPits = 12;
        plan.pitsAfterBends = true;
        plan.landingTurns = true;
        plan.wallsBesideTakeOffs = true;
        shareAllKinds(plan);
        return plan;
    }
    const LevelAim& aim = levelAims[plan.level - 1];
    plan.layout = varietyLayout(maze, levelLayouts[plan.level - 1][place]);
    const bool wideRings = plan.layout == Layout::spiral && plan.level <= 2;
    plan.corridorWidth = plan.level == 1 || (plan.level == 2 && place < 4) || wideRings ? 2 : 1;
    plan.extraLoops = plan.layout == Layout::spiral ? loopsPerRingMaze : 0;
    plan.parLow = aim.parLow;
    plan.parHigh = aim.parHigh;
    for (int longMaze : longMazes) {
        if (maze == longMaze) {
            plan.parLow = longParLow;
            plan.parHigh = longParHigh;
        }
    }
    // Timing mazes have a jump more than their level-mates, and fewer junctions.
    constexpr int timingJumps = 1;
    plan.pitJumps = aim.pitJumps + (asksForTiming(plan.layout) ? timingJumps : 0);
    plan.decoyPits = aim.decoyPits;
    plan.pitsAfterBends = plan.level >= 3;
    plan.landingTurns = plan.level >= landingTurnsFrom;
    plan.wallsBesideTakeOffs = plan.level >= 7;
    shareEscapedCells(plan);
    planFirstLevel(plan);
    planRingMaze(plan);
    addVariety(plan);
    return plan;
}

}  // namespace orvanel::maze
