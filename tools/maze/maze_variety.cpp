#include "tools/maze/maze_variety.h"

#include <algorithm>
#include <array>

namespace orvanel::maze {

namespace {

struct Twist {
    int maze;
    Layout layout;  // winding stands for the planned layout unchanged
    bool newLayout;
    bool comesDown;
    bool shortCut;
    bool decoy;
    bool bridges;  // more crumbling floors off the par route, as bridges on the way back
    bool doors;    // closing passages at the loops
    bool gap;      // a short black gap in plain view, the only way on
    // The jump more of the winding maze whose place it takes, so that its level has no fewer
    // jumps than the one before.
    bool keepsJumps;
    bool field = false;  // a black field with one hidden passage through it, a short cut
};

// Per level a few mazes: three come down column 79, and enough are branching (Wilson's) or
// braided with doors, with short cuts, decoys and black gaps, that every level has each; in the
// last levels most lay bridges on the way back, and one or two a level from the eighth hold a
// black field.
constexpr std::array<Twist, 43> twists = {{
    {15, Layout::winding, false, true, false, false, false, false, false, false},
    {17, Layout::winding, false, true, false, false, false, false, false, false},
    {19, Layout::winding, false, true, false, false, false, false, false, false},
    {22, Layout::winding, false, true, false, false, false, false, false, false},
    {25, Layout::unbiased, true, true, false, false, false, false, false, false},
    {26, Layout::winding, false, true, false, false, false, false, false, false},
    {34, Layout::braided, true, true, false, false, true, true, false, false},
    {38, Layout::winding, false, true, false, false, true, false, false, false},
    {40, Layout::winding, false, true, false, false, true, false, false, false},
    {41, Layout::unbiased, true, true, false, false, true, false, false, false},
    {45, Layout::unbiased, true, true, false, false, true, false, false, false},
    {48, Layout::winding, false, false, false, false, false, false, true, false},
    {49, Layout::winding, false, true, true, false, true, false, false, false},
    {53, Layout::unbiased, true, true, false, false, true, false, false, false},
    {54, Layout::winding, false, false, false, false, false, false, true, false},
    {57, Layout::winding, false, true, true, true, true, false, false, false},
    {59, Layout::winding, false, true, false, false, true, false, false, false},
    {61, Layout::winding, false, true, false, false, true, false, false, false},
    {62, Layout::winding, false, false, false, false, true, false, false, false},
    {63, Layout::winding, false, false, false, false, true, false, false, false},
    {65, Layout::winding, false, true, false, false, true, false, false, false},
    {66, Layout::winding, false, false, true, true, true, false, false, false},
    {67, Layout::winding, false, true, false, false, true, false, false, false},
    {69, Layout::winding, false, false, false, false, true, false, false, false},
    {70, Layout::winding, false, false, false, false, true, false, false, false},
    {72, Layout::winding, false, true, false, false, true, false, false, false},
    {75, Layout::unbiased, true, true, false, false, true, false, false, false},
    {76, Layout::braided, true, true, false, false, true, true, false, false},
    {77, Layout::winding, false, false, false, false, true, false, false, false},
    {78, Layout::winding, false, false, false, false, true, false, false, false},
    {80, Layout::winding, false, false, false, false, true, false, false, false},
    {81, Layout::unbiased, true, true, false, false, true, false, false, true},
    {83, Layout::unbiased, true, true, false, false, false, false, false, true},
    {84, Layout::winding, false, false, false, false, true, false, false, false, true},
    {85, Layout::winding, false, false, true, false, true, false, false, false},
    {87, Layout::winding, false, false, false, true, true, false, false, false},
    {89, Layout::braided, true, true, false, false, true, true, false, true},
    {92, Layout::unbiased, true, true, false, false, true, false, false, false},
    {93, Layout::unbiased, true, true, false, false, true, false, false, false},
    {94, Layout::winding, false, false, false, false, true, false, false, false},
    {96, Layout::braided, true, false, false, false, true, true, false, false},
    {97, Layout::unbiased, true, true, false, false, true, false, false, false},
    {98, Layout::winding, false, false, true, true, true, false, false, false},
}};

constexpr int jumpOfAWindingPlace = 1;
// The share of the escaped cells left after the black gaps that doors take.
constexpr double doorShare = 0.1;

const Twist* twistOf(int maze) {
    const auto found = std::find_if(twists.begin(), twists.end(),
                                    [maze](const Twist& twist) { return twist.maze == maze; });
    return found == twists.end() ? nullptr : &*found;
}

}  // namespace

Layout varietyLayout(int maze, Layout planned) {
    const Twist* twist = twistOf(maze);
    return twist != nullptr && twist->newLayout ? twist->layout : planned;
}

void addVariety(MazePlan& plan) {
    const Twist* twist = twistOf(plan.maze);
    if (twist == nullptr || plan.corridorWidth != 1) {
        return;
    }
    plan.comesDown = twist->comesDown;
    plan.hiddenShortCut = twist->shortCut;
    plan.decoyGap = twist->decoy;
    plan.blackField = twist->field;
    plan.moreBridges = twist->bridges;
    if (twist->keepsJumps) {
        plan.pitJumps += jumpOfAWindingPlace;
    }
    if (twist->gap) {
        plan.hiddenPassageGaps = std::max(plan.hiddenPassageGaps, 1);
    }
    if (twist->doors) {
        plan.closingShare = std::max(plan.closingShare, doorShare);
    }
}

}  // namespace orvanel::maze
