// What the first try of a player who sees only the board and times every key perfectly meets:
// how long it runs, the hidden walls it bounces off and the hidden passages it goes over.
#pragma once

#include <vector>

#include "game/maze_grid.h"
#include "tools/maze/sighted_player.h"

namespace orvanel::maze {

struct FirstTry {
    int steps = 0;  // the marker's moves in the first run: a cell on, a leap or a bounce
    int hiddenWallsMet = 0;
    std::vector<bool> crossed;  // the cells it stepped onto or leapt over, by entry
    std::vector<bool> met;      // the hidden walls it bounced off, by entry
};

FirstTry firstTryOf(const MazeGrid& grid, const PlayerResult& player);

}  // namespace orvanel::maze
