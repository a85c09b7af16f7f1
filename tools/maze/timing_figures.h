// What players whose keys are late by chance make of a maze: deaths per run, deaths at the first
// try, tries to finish, runs shut in, and the cells that kill most; for players who see only the
// board and for the informed player who knows every cell.
#pragma once

#include <string>
#include <vector>

#include "game/maze_grid.h"

namespace orvanel::maze {

struct TimingFigures {
    int players = 0;
    int runs = 0;
    int deaths = 0;
    int firstTryDeaths = 0;
    int unfinished = 0;     // players who gave up after the most runs
    int shutInRuns = 0;     // runs left with no way to the goal
    int shutInAt = 0;       // where the first of them was shut in; 0: none
    int unforeseeable = 0;  // deaths no board could foretell: a bet on a black cell, a shut-in
    std::vector<int> deadliestCells;  // the cells most deaths were in, the worst first

    double deathsPerRun() const;  // a share, 0 to 1
    double firstTryDeathShare() const;
    double triesToFinish() const;  // runs per player
};

// The chances of a late turn key the figures are taken at.
inline constexpr double gentleLateness = 0.05;
inline constexpr double usualLateness = 0.15;
inline constexpr double harshLateness = 0.30;

struct MazeTiming {
    TimingFigures gentle;    // at the gentle lateness, seeing only the board
    TimingFigures usual;     // at the usual lateness
    TimingFigures harsh;     // at the harsh lateness
    TimingFigures informed;  // the informed player at the usual lateness

    int shutInRuns() const;
    int shutInAt() const;  // where a run was shut in; 0: none
};

// The players of each kind that try a maze.
inline constexpr int playersPerFigure = 12;

TimingFigures playersWithTiming(const MazeGrid& loaded, int maze, double lateTurn, bool informed,
                                int players = playersPerFigure);
MazeTiming measureTiming(const MazeGrid& loaded, int maze);
// Every maze of the book, its players on as many threads as the machine has; the figures do
// not depend on it.
std::vector<MazeTiming> measureBookTiming(const std::vector<MazeGrid>& mazes);

// A maze's figures in a line: deaths per run at each lateness, first tries lost, tries to finish,
// the informed player's deaths, runs shut in and the deadliest cells.
std::string timingLine(int maze, const MazeTiming& timing);
// The levels' medians, a line each.
std::vector<std::string> levelTimingLines(const std::vector<MazeTiming>& book);

double median(std::vector<double> values);

}  // namespace orvanel::maze
