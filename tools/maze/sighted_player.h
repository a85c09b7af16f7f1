// A player who sees only what the board shows: bright walls, normal corridors, black gaps. It
// plans the fewest presses on that look and plans again whenever a cell shows what it is. When
// the look offers no way, it bets: first on black runs being hidden passages, then on bright
// cells being passable. It remembers what it learnt from one run to the next, as a player who
// tries a maze again does.
//
// Its keys come on time, or late: a turn key one automatic step late with a chance p, k steps
// late with p^k, a push late with a smaller chance. A late key is pressed where the marker then
// stands. The informed player knows every cell from the start; what kills it is timing alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/maze_grid.h"
#include "tools/maze/maze_solver.h"

namespace orvanel::maze {

enum class DeathCause : std::uint8_t {
    surprise,  // a cell was not what it looked like
    lateKey,   // a key came too late
    bet,       // a black cell it bet on was a pit
    shutIn,    // no way to the goal was left on the board: it ended the run in a pit
};

struct PlayerDeath {
    int run = 0;  // 1 for the first try
    int entry = 0;
    DeathCause cause = DeathCause::surprise;
};

struct PlayerResult {
    bool finished = false;
    int runs = 0;                     // the runs played, the one that finished among them
    std::vector<PlayerDeath> deaths;  // the runs before the one that finished
    std::vector<Action> walk;         // every key and wait of every run, in order
    int bets = 0;                     // moves into black or bright cells it could not read
    int lateKeys = 0;
};

struct PlayerTiming {
    double lateTurn = 0;  // the chance that a turn key comes a step late
    double lateJump = 0;  // the chance that a push comes a step late
    std::uint64_t seed = 1;
};

// Pushes are late this much less often than turns: a jump is seen coming from further off.
inline constexpr double jumpLatenessShare = 0.1;

constexpr PlayerTiming lateBy(double lateTurn, std::uint64_t seed) {
    return {lateTurn, lateTurn * jumpLatenessShare, seed};
}

inline constexpr int playerRunLimit = 12;

// Plays at most that many runs with every key on time.
PlayerResult playByEye(const MazeGrid& loaded, int runs = playerRunLimit);
// Plays until it finishes or has played that many runs, its keys late by chance.
PlayerResult playWithTiming(const MazeGrid& loaded, const PlayerTiming& timing, bool informed,
                            int runs = playerRunLimit);

std::string describeDeath(const PlayerDeath& death);

}  // namespace orvanel::maze
