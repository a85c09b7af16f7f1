// The figures of a maze and of the book: the par route and what it asks of the player, and the
// shape of the maze.
#pragma once

#include <string>
#include <vector>

#include "game/maze_grid.h"
#include "tools/maze/maze_solver.h"

namespace orvanel::maze {

struct MazeStats {
    int maze = 0;
    int level = 0;
    bool finished = false;
    int moves = 0;   // the par route
    int turns = 0;   // keys for another direction on it
    int pushes = 0;  // keys of the current direction on it
    int pitJumps = 0;
    int specialsCrossed = 0;  // hidden, crumbling, closing and bright cells the route enters
    int deadEnds = 0;
    int junctions = 0;
    int pits = 0;
    int hiddenPassages = 0;
    int crumblingFloors = 0;
    int closingPassages = 0;
    int hiddenWalls = 0;
    long positionsExplored = 0;
};

MazeStats measureMaze(const MazeGrid& grid, int maze, const Route& par);

struct LevelStats {
    int level = 0;
    double medianMoves = 0;
    double medianPresses = 0;
    double medianPitJumps = 0;
    double medianSpecials = 0;
};

std::vector<LevelStats> levelStats(const std::vector<MazeStats>& mazes);

// The tables as Markdown, and the difficulty curve as an SVG picture.
std::string statsMarkdown(const std::vector<MazeStats>& mazes, const std::string& chartFile);
std::string difficultyChart(const std::vector<MazeStats>& mazes);

}  // namespace orvanel::maze
