// The seeded generator that made the first drafts of the maze sources: a layout from the maze's
// plan, pits the true way must jump, decoy pits, and the special cells, each with its job. The
// same maze number and seed always give the same maze.
#pragma once

#include <cstdint>
#include <string>

#include "game/maze_grid.h"
#include "tools/maze/maze_plan.h"

namespace orvanel::maze {

struct GeneratedMaze {
    MazeGrid grid;
    MazePlan plan;
    int attempts = 0;
    int par = 0;  // moves of the par route; 0: no attempt was finishable
    bool inWindow = false;
    bool complete = false;    // every special kind of the plan found a place
    std::string lastRefusal;  // why the last draft that failed was given up
};

inline constexpr int defaultAttempts = 80;

// Tries up to that many drafts and keeps the first that holds every special kind of its plan and
// whose par falls in the plan's window, or else the one that comes closest. A draft where players
// whose keys come late by chance can be shut in is never kept.
GeneratedMaze generateMaze(int maze, std::uint64_t seed, int attempts = defaultAttempts);

}  // namespace orvanel::maze
