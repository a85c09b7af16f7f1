#include "tools/maze/ring_maze_plans.h"

namespace orvanel::maze {

namespace {

constexpr int narrowRingsMaze = 56;

}  // namespace

void planRingMaze(MazePlan& plan) {
    if (plan.maze == narrowRingsMaze) {
        // The doors of the rings themselves, not loops opened at random, which cut across them.
        plan.layout = Layout::narrowRings;
        plan.extraLoops = 0;
    }
}

}  // namespace orvanel::maze
