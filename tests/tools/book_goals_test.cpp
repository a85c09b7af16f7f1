#include "tools/maze/book_goals.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvanel::maze {
namespace {

// Ten mazes of a level, plain: no special cells, no deaths.
std::vector<MazeStats> levelOf(int level) {
    std::vector<MazeStats> mazes(10);
    for (int k = 0; k < 10; ++k) {
        mazes[k].maze = (level - 1) * 10 + k + 1;
        mazes[k].level = level;
        mazes[k].steps = 200;
        mazes[k].firstTrySteps = 200;
        mazes[k].quietSteps = 40;
    }
    return mazes;
}

const GoalVerdict& verdictOf(const std::vector<BookGoal>& goals, const std::string& start,
                             int level) {
    const auto goal = std::find_if(goals.begin(), goals.end(),
                                   [&](const BookGoal& g) { return g.name.rfind(start, 0) == 0; });
    EXPECT_NE(goal, goals.end()) << start;
    return goal->levels.at(static_cast<std::size_t>(level - 1));
}

TEST(BookGoals, CountTheMazesOfALevelThatHoldEachGoal) {
    std::vector<MazeStats> mazes = levelOf(5);
    // Two mazes where knowing the maze saves a fifth of the run, one where it saves a tenth.
    mazes[0].firstTrySteps = 250;
    mazes[1].firstTrySteps = 250;
    mazes[2].firstTrySteps = 222;
    mazes[3].comesDown = true;
    mazes[4].quietSteps = 20;  // a tenth of the route
    for (int k = 0; k < 6; ++k) {
        mazes[k].hiddenPassages = 2;
        mazes[k].lateDeaths[1] = 0.08;
    }
    std::vector<BookGoal> goals = bookGoals(mazes);
    const GoalVerdict& saving = verdictOf(goals, "mazes where knowing", 5);
    EXPECT_TRUE(saving.applies);
    EXPECT_EQ(saving.figure, "2");
    EXPECT_FALSE(saving.met);
    const GoalVerdict& passages = verdictOf(goals, "mazes with hidden passages", 5);
    EXPECT_EQ(passages.figure, "6");
    EXPECT_TRUE(passages.met);
    const GoalVerdict& quiet = verdictOf(goals, "mazes with a quiet stretch", 5);
    EXPECT_EQ(quiet.figure, "9");
    EXPECT_FALSE(quiet.met);
    EXPECT_EQ(verdictOf(goals, "mazes that come down", 5).figure, "1");
    // Four of the ten kill no one; the median of 0 and 8 % is 4 %, below the aim of 6-12.
    const GoalVerdict& safe = verdictOf(goals, "mazes that kill no one", 5);
    EXPECT_EQ(safe.figure, "4");
    EXPECT_FALSE(safe.met);
    const GoalVerdict& window = verdictOf(goals, "median late deaths", 5);
    EXPECT_EQ(window.figure, "8 in 6-12");
    EXPECT_TRUE(window.met);
    // A goal set from a later level does not apply, and a level without mazes has no figures.
    EXPECT_FALSE(verdictOf(goals, "mazes with decoys", 5).applies);
    EXPECT_FALSE(verdictOf(goals, "mazes where knowing", 4).applies);
    // The third maze's saving is a tenth; one more at a sixth meets the goal.
    mazes[2].firstTrySteps = 240;
    goals = bookGoals(mazes);
    EXPECT_TRUE(verdictOf(goals, "mazes where knowing", 5).met);
}

TEST(BookGoals, CrumblingFloorsAreJudgedOnTheLevelsSums) {
    std::vector<MazeStats> mazes = levelOf(7);
    mazes[0].crumblingFloors = 12;
    mazes[0].crumblingFloorsOnRoute = 10;
    mazes[0].hiddenWalls = 8;
    mazes[1].crumblingFloors = 4;
    mazes[1].crumblingFloorsOnRoute = 2;
    mazes[1].hiddenWalls = 40;
    const std::vector<BookGoal> goals = bookGoals(mazes);
    // 16 floors of 64 escaped cells, 4 of them off the par route.
    const GoalVerdict& share = verdictOf(goals, "crumbling floors, of the escaped", 7);
    EXPECT_EQ(share.figure, "25");
    EXPECT_TRUE(share.met);
    const GoalVerdict& off = verdictOf(goals, "crumbling floors off", 7);
    EXPECT_EQ(off.figure, "25");
    EXPECT_TRUE(off.met);
    mazes[1].crumblingFloorsOnRoute = 3;
    EXPECT_FALSE(verdictOf(bookGoals(mazes), "crumbling floors off", 7).met);
}

TEST(BookGoals, TheTableHasARowForEachGoalAndAColumnForEachLevel) {
    std::vector<MazeStats> mazes = levelOf(3);
    mazes[0].shutInRuns = 2;
    const std::vector<BookGoal> goals = bookGoals(mazes);
    const std::string table = goalsMarkdown(goals);
    EXPECT_NE(table.find("| goal | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 101 |"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("| runs shut in (none) | - | - | 2, not met | - |"), std::string::npos)
        << table;
    EXPECT_EQ(static_cast<std::size_t>(std::count(table.begin(), table.end(), '\n')),
              goals.size() + 2);
}

}  // namespace
}  // namespace orvanel::maze
