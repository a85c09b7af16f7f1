// The recipes of the first level's mazes: each drawn its own way, so that the level is not ten
// copies of one maze.
#pragma once

#include "tools/maze/maze_plan.h"

namespace orvanel::maze {

// Sets the layout, the jumps and the way into the goal of a first-level maze past the first.
void planFirstLevel(MazePlan& plan);

}  // namespace orvanel::maze
