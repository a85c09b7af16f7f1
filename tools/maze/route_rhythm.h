// The rhythm of a par route: where its hazards come, and how it reaches the goal.
#pragma once

#include "game/maze_grid.h"
#include "tools/maze/maze_solver.h"

namespace orvanel::maze {

// The most steps of the route between two hazards that follow each other: pits jumped and
// cells that are not what they look like or change once left (0: fewer than two hazards).
int quietestStretch(const MazeGrid& grid, const Route& route);

// Whether the route comes to the cell above the goal down column 79, not along row 24.
bool comesDownToTheGoal(const Route& route);

}  // namespace orvanel::maze
