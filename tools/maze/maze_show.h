// Draws a maze in a terminal as the game's board shows it: bright walls, normal corridors, black
// pits, with the par route over it if asked.
#pragma once

#include <string>

#include "game/maze_grid.h"
#include "tools/maze/maze_solver.h"

namespace orvanel::maze {

struct ShowOptions {
    const Route* route = nullptr;
    bool reveal = false;  // colour the hidden and changing cells by kind
};

std::string showMaze(const MazeGrid& loaded, const ShowOptions& options);

}  // namespace orvanel::maze
