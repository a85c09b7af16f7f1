#include "tools/maze/first_level_plans.h"

#include <array>

namespace orvanel::maze {

namespace {

struct FirstLevelRecipe {
    Layout layout;
    int dropRow;  // -1: along the bottom row into the goal
    int pitJumps;
};

// Mazes 2 to 10. Maze 3 is a straight run of jumps that drops into the goal at the end of it,
// maze 5 a braided one, maze 7 a single fork, the others branching, rooms, unbiased, braided and
// winding; half of them come to the goal down the last column rather than along the bottom row.
constexpr std::array<FirstLevelRecipe, 9> recipes = {{
    {Layout::branching, -1, 2},
    {Layout::jumpRun, 3, 5},
    {Layout::rooms, -1, 2},
    {Layout::braidedBranches, -1, 2},
    {Layout::unbiased, 5, 2},
    {Layout::singleFork, 0, 2},
    {Layout::braided, 2, 2},
    {Layout::rooms, -1, 2},
    {Layout::winding, 6, 3},
}};

}  // namespace

void planFirstLevel(MazePlan& plan) {
    if (plan.level != 1 || plan.maze == 1) {
        return;
    }
    const FirstLevelRecipe& recipe = recipes[static_cast<std::size_t>(plan.maze - 2)];
    plan.layout = recipe.layout;
    plan.dropRow = recipe.dropRow;
    plan.pitJumps = recipe.pitJumps;
    plan.jumpsInARow = recipe.layout == Layout::jumpRun ? recipe.pitJumps : 0;
}

}  // namespace orvanel::maze
