// The goals the book aims at, level by level, each with the level's figure and whether it holds.
#pragma once

#include <string>
#include <vector>

#include "tools/maze/maze_stats.h"

namespace orvanel::maze {

struct GoalVerdict {
    bool applies = false;  // the goal is set for this level
    bool met = false;
    std::string figure;
};

struct BookGoal {
    std::string name;
    std::vector<GoalVerdict> levels;  // levels 1 to 10 and the finale, in order
};

std::vector<BookGoal> bookGoals(const std::vector<MazeStats>& mazes);

// The goals as a Markdown table, a row each and a column for each level.
std::string goalsMarkdown(const std::vector<BookGoal>& goals);

}  // namespace orvanel::maze
