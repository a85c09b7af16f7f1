// The figures of a maze and of the book: the par route and what it asks of the player, what the
// player who sees only the board makes of it, and the shape of the maze.
#pragma once

#include <string>
#include <vector>

#include "game/maze_grid.h"
#include "tools/maze/maze_solver.h"
#include "tools/maze/sighted_player.h"
#include "tools/maze/timing_figures.h"

namespace orvanel::maze {

struct MazeStats {
    int maze = 0;
    int level = 0;
    bool finished = false;
    int steps = 0;   // moves of the marker on the par route: a cell on, a leap or a bounce
    int waits = 0;   // of them, the automatic steps, each a full delay
    int turns = 0;   // keys for another direction on it
    int pushes = 0;  // keys of the current direction on it
    int pitJumps = 0;
    int routeJunctions = 0;   // places on the route where the way forks
    int specialsCrossed = 0;  // hidden, crumbling, closing and bright cells the route enters
    int deaths = 0;           // runs the player who sees only the board lost first
    int deadEnds = 0;
    int junctions = 0;
    int pits = 0;
    int hiddenPassages = 0;
    int crumblingFloors = 0;
    int closingPassages = 0;
    int hiddenWalls = 0;
    long positionsExplored = 0;
    // Of the special cells, those the par route goes over (hidden walls: beside it).
    int hiddenPassagesOnRoute = 0;
    int crumblingFloorsOnRoute = 0;
    int closingPassagesOnRoute = 0;
    int hiddenWallsBesideRoute = 0;
    // Closing passages at a loop, where the door commits the player to one branch.
    int closingPassagesAtALoop = 0;
    // What players whose keys come late make of it, as shares 0 to 1: deaths per run at the
    // gentle, usual and harsh lateness, the informed player's at the usual one, and the runs shut
    // in; filled in by the caller that plays them.
    double lateDeaths[3] = {0, 0, 0};
    double informedDeaths = 0;
    int shutInRuns = 0;
    double unforeseeableDeaths = 0;  // of all runs of those players, a share
    // The first try of the player who sees only the board: its moves, the hidden walls it bounced
    // off, and the hidden passages of the par route it did not go over (short cuts it missed).
    int firstTrySteps = 0;
    int hiddenWallsMet = 0;
    int shortCutPassages = 0;
    int blackFields = 0;  // hidden passages that are the one way through a field of pits
    int decoyGaps = 0;    // pits between two open cells that neither the par route nor it crosses
    // The route's rhythm: the most steps between two hazards, and whether it comes down column 79
    // to the goal rather than along row 24.
    int quietSteps = 0;
    bool comesDown = false;

    int presses() const { return turns + pushes; }
    double junctionsPer100Steps() const;
    // How much shorter the par route is than the first try: what knowing the maze saves, 0 to 1.
    double knowledgeSaving() const;
    double quietShare() const;

    // The run's length at speed 9 with the normal pass length.
    double secondsAtTopSpeed() const;
};

// The par route is the route with the fewest key presses.
MazeStats measureMaze(const MazeGrid& grid, int maze, const Route& par);
// Adds what the late-key players made of the maze.
void addTiming(MazeStats& stats, const MazeTiming& timing);
// Adds what the first try of the player who sees only the board met.
void addFirstTry(MazeStats& stats, const MazeGrid& grid, const Route& par,
                 const PlayerResult& player);

struct LevelStats {
    int level = 0;
    double medianSteps = 0;
    double medianPresses = 0;
    double medianSeconds = 0;
    double medianPitJumps = 0;
    double medianJunctions = 0;
    int deaths = 0;
    double medianJunctionsPer100Steps = 0;
    double medianLateDeaths[3] = {0, 0, 0};  // as shares
    double medianInformedDeaths = 0;
    int shutInRuns = 0;
    // The level's sums of the special cells, on the par route (hidden walls: beside it) and off.
    int hiddenPassages[2] = {0, 0};
    int crumblingFloors[2] = {0, 0};
    int closingPassages[2] = {0, 0};
    int hiddenWalls[2] = {0, 0};
};

std::vector<LevelStats> levelStats(const std::vector<MazeStats>& mazes);

struct StepBand {
    int low = 0;
    int high = 0;
};

// The steps a level's par routes aim at; none for the finale, which has its own.
StepBand targetSteps(int level);

// The deaths per run at the usual lateness a level aims at, in per cent (the finale is level 11).
StepBand targetLateDeaths(int level);

// The tables as Markdown, and the difficulty curve as an SVG picture.
std::string statsMarkdown(const std::vector<MazeStats>& mazes, const std::string& chartFile);
std::string difficultyChart(const std::vector<MazeStats>& mazes);

}  // namespace orvanel::maze
