// The mazes of each level drawn unlike their level-mates: another layout, the way to the goal
// down column 79, a hidden short cut, a decoy, more bridges on the way back and doors at the
// loops, so that each special kind has more than one use and a maze rewards knowing it.
#pragma once

#include "tools/maze/maze_plan.h"

namespace orvanel::maze {

// The maze's layout, if it is drawn another way than its place in the level's mix.
Layout varietyLayout(int maze, Layout planned);

// The maze's own twists on top of its level's plan.
void addVariety(MazePlan& plan);

}  // namespace orvanel::maze
