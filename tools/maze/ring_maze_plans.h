// The ring mazes past the first levels, each drawn its own way, so that each reads as rings on
// the screen and no two look alike.
#pragma once

#include "tools/maze/maze_plan.h"

namespace orvanel::maze {

// Sets the layout of maze 56, rings inside rings of narrow corridors whose doors lie far along
// each ring; the other mazes keep the plan they have.
void planRingMaze(MazePlan& plan);

}  // namespace orvanel::maze
