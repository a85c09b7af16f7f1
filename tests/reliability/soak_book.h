// A maze book of all 101 mazes for the soak, where the play folder has no book yet: each maze
// has a corridor from the start to the goal and, around it, a random mix of every kind of cell
// the book can hold, with exactly the escapes its record run needs.
#pragma once

#include <map>
#include <random>

#include "game/maze_grid.h"

namespace orvanel::test {

std::map<int, MazeGrid> soakMazes(std::mt19937& random);

}  // namespace orvanel::test
