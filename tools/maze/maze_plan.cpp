#include "tools/maze/maze_plan.h"

#include <array>

#include "game/maze_code.h"

namespace orvanel::maze {

namespace {

// Each level mixes its layouts, from those whose routes are long enough for it.
constexpr std::array<std::array<Layout, 10>, 10> levelLayouts = {{
    {Layout::braided, Layout::branching, Layout::winding, Layout::rooms, Layout::corridors,
     Layout::unbiased, Layout::braided, Layout::branching, Layout::rooms, Layout::winding},
    {Layout::rooms, Layout::unbiased, Layout::corridors, Layout::braided, Layout::branching,
     Layout::rooms, Layout::unbiased, Layout::corridors, Layout::braided, Layout::branching},
    {Layout::unbiased, Layout::corridors, Layout::braided, Layout::rooms, Layout::winding,
     Layout::unbiased, Layout::corridors, Layout::braided, Layout::rooms, Layout::unbiased},
    {Layout::braided, Layout::corridors, Layout::unbiased, Layout::winding, Layout::rooms,
     Layout::spiral, Layout::braided, Layout::corridors, Layout::unbiased, Layout::rooms},
    {Layout::winding, Layout::braided, Layout::spiral, Layout::rooms, Layout::unbiased,
     Layout::winding, Layout::braided, Layout::corridors, Layout::rooms, Layout::spiral},
    {Layout::spiral, Layout::winding, Layout::braided, Layout::rooms, Layout::winding,
     Layout::spiral, Layout::braided, Layout::rooms, Layout::unbiased, Layout::winding},
    {Layout::winding, Layout::spiral, Layout::rooms, Layout::braided, Layout::winding,
     Layout::spiral, Layout::rooms, Layout::braided, Layout::winding, Layout::spiral},
    {Layout::spiral, Layout::winding, Layout::rooms, Layout::winding, Layout::braided,
     Layout::spiral, Layout::winding, Layout::rooms, Layout::braided, Layout::winding},
    {Layout::winding, Layout::spiral, Layout::winding, Layout::rooms, Layout::spiral,
     Layout::winding, Layout::braided, Layout::spiral, Layout::winding, Layout::rooms},
    {Layout::spiral, Layout::winding, Layout::winding, Layout::spiral, Layout::rooms,
     Layout::winding, Layout::spiral, Layout::winding, Layout::braided, Layout::winding},
}};

struct LevelAim {
    int parLow;
    int parHigh;
    int pitJumps;
    int decoyPits;
};

// Par windows overlap a little, so a level is harder as a whole, not maze by maze.
constexpr std::array<LevelAim, 10> levelAims = {{
    {60, 130, 2, 4},
    {100, 160, 3, 6},
    {125, 185, 4, 8},
    {150, 210, 5, 10},
    {170, 235, 7, 12},
    {190, 260, 8, 14},
    {210, 285, 10, 16},
    {230, 310, 12, 18},
    {250, 340, 14, 20},
    {280, 420, 16, 22},
}};

}  // namespace

MazePlan planFor(int maze) {
    MazePlan plan;
    plan.maze = maze;
    plan.level = (maze - 1) / 10 + 1;
    plan.escapedCells = escapedCellCountOf(maze);
    const int place = (maze - 1) % 10;
    if (maze == finalMaze) {
        plan.layout = Layout::spiral;
        plan.parLow = 300;
        plan.parHigh = 700;
        plan.pitJumps = 12;
        plan.decoyPits = 20;
        plan.pitsAfterBends = true;
        plan.landingTurns = true;
        plan.crumblingShare = 0.3;
        plan.closingShare = 0.15;
        plan.hiddenPassageShare = 0.2;
        return plan;
    }
    const LevelAim& aim = levelAims[plan.level - 1];
    plan.layout = levelLayouts[plan.level - 1][place];
    plan.corridorWidth = plan.level == 1 || (plan.level == 2 && place < 4) ? 2 : 1;
    plan.parLow = aim.parLow;
    plan.parHigh = aim.parHigh;
    plan.pitJumps = aim.pitJumps;
    plan.decoyPits = aim.decoyPits;
    plan.pitsAfterBends = plan.level >= 5;
    plan.landingTurns = plan.level >= 4;
    if (plan.level >= 4) {
        plan.crumblingShare = 0.3;
        plan.closingShare = 0.15;
        plan.hiddenPassageShare = 0.25;
    } else if (plan.level >= 2) {
        plan.crumblingShare = 0.45;
    }
    return plan;
}

}  // namespace orvanel::maze
