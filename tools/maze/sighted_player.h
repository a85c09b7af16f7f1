// A player who sees only what the board shows: bright walls, normal corridors, black gaps. It
// plans the fewest presses on that look, times every key perfectly, and plans again whenever a
// cell shows what it is. When the look offers no way, it bets: first on black runs being hidden
// passages, then on bright cells being passable. It remembers what it learnt from one run to the
// next, as a player who tries a maze again does.
#pragma once

#include <string>
#include <vector>

#include "game/maze_grid.h"
#include "tools/maze/maze_solver.h"

namespace orvanel::maze {

struct PlayerDeath {
    int run = 0;  // 1 for the first try
    int entry = 0;
    bool shutIn = false;  // no way on that it could see or bet on: it ended the run in a pit
};

struct PlayerResult {
    bool finished = false;
    std::vector<PlayerDeath> deaths;  // the runs before the one that finished
    std::vector<Action> walk;         // every key and wait of every run, in order
    int bets = 0;                     // moves into black or bright cells it could not read
};

inline constexpr int playerRunLimit = 12;

// Plays at most that many runs.
PlayerResult playByEye(const MazeGrid& loaded, int runs = playerRunLimit);

std::string describeDeath(const PlayerDeath& death);

}  // namespace orvanel::maze
