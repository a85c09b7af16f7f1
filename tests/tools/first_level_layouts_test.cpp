// The first level's own layouts: a straight run of jumps, a single fork, braided branches, and
// the way into the goal down the last column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/maze_code.h"
#include "tools/maze/final_approach.h"
#include "tools/maze/jump_run.h"
#include "tools/maze/lattice.h"
#include "tools/maze/maze_generator.h"
#include "tools/maze/maze_plan.h"
#include "tools/maze/maze_solver.h"

namespace orvanel::maze {
namespace {

constexpr int wide = 2;
constexpr std::uint64_t seeds[] = {1, 2, 3, 11, 29};

Lattice laidOut(Layout layout, int goalRow, std::uint64_t seed) {
    Lattice lattice(wide, columnsKeptForTheWayDown);
    lattice.setGoal(lattice.node(goalRow, lattice.columns() - 1));
    SeededRandom random(seed);
    lattice.layOut(layout, random);
    return lattice;
}

int deadEnds(const Lattice& lattice) {
    int count = 0;
    for (int n = 0; n < lattice.nodeCount(); ++n) {
        count += lattice.degree(n) == 1 ? 1 : 0;
    }
    return count;
}

TEST(JumpRun, TheWayRunsStraightAcrossWithNoSideTurning) {
    constexpr int runRow = 3;
    for (std::uint64_t seed : seeds) {
        SCOPED_TRACE(seed);
        const Lattice lattice = laidOut(Layout::jumpRun, runRow, seed);
        const std::vector<int> way = lattice.path(0, lattice.goal());
        ASSERT_EQ(way.size(), static_cast<std::size_t>(runRow + lattice.columns()));
        for (std::size_t k = 0; k < way.size(); ++k) {
            const bool down = static_cast<int>(k) < runRow;
            EXPECT_EQ(lattice.columnOf(way[k]), down ? 0 : static_cast<int>(k) - runRow);
            EXPECT_EQ(lattice.rowOf(way[k]), down ? static_cast<int>(k) : runRow);
        }
        // Past the corner where it turns onto the run, the way is a plain corridor.
        for (int c = 1; c + 1 < lattice.columns(); ++c) {
            EXPECT_EQ(lattice.degree(lattice.node(runRow, c)), 2) << "column " << c;
        }
        for (int n = 0; n < lattice.nodeCount(); ++n) {
            ASSERT_FALSE(lattice.path(0, n).empty()) << "node " << n;
        }
    }
}

TEST(JumpRun, PitsAreSpreadEvenlyOverTheLongestStraightStretch) {
    constexpr int runRow = 2;
    const Lattice lattice = laidOut(Layout::jumpRun, runRow, 5);
    const std::vector<int> way = lattice.path(0, lattice.goal());
    // The run: from the corner at place runRow of the way to its end.
    const int walls = static_cast<int>(way.size()) - 1 - runRow;
    for (int jumps : {1, 3, 5}) {
        SCOPED_TRACE(jumps);
        const std::vector<std::size_t> pits = jumpRunPits(way, jumps);
        ASSERT_EQ(pits.size(), static_cast<std::size_t>(jumps));
        std::vector<int> at;
        for (std::size_t k : pits) {
            at.push_back(static_cast<int>(k) - runRow);
        }
        EXPECT_GE(at.front(), 2);
        EXPECT_LT(at.back(), walls - 2);
        for (std::size_t j = 1; j < at.size(); ++j) {
            EXPECT_GE(at[j] - at[j - 1], 3);
            EXPECT_LE(std::abs((at[j] - at[j - 1]) - (at[1] - at[0])), 1);
        }
    }
    // A stretch too short for that many pits gets as many as fit, and none where none fits.
    const std::size_t most = jumpRunPits(way, 40).size();
    EXPECT_GT(most, 5u);
    EXPECT_LT(most, static_cast<std::size_t>(walls) / 2);
    EXPECT_TRUE(jumpRunPits({way[0], way[1], way[2]}, 2).empty());
    EXPECT_TRUE(jumpRunPits(way, 0).empty());
}

// Two ways leave the start; the one to the goal has no other turning, the other ends short of
// the goal after a long way, in a maze that never reaches it.
TEST(SingleFork, OneWayReachesTheGoalAndTheOtherEndsAfterALongWay) {
    constexpr int goalRow = 0;
    for (std::uint64_t seed : seeds) {
        SCOPED_TRACE(seed);
        const Lattice lattice = laidOut(Layout::singleFork, goalRow, seed);
        const int bottom = lattice.rows() - 1;
        EXPECT_EQ(lattice.degree(0), 2);
        const std::vector<int> way = lattice.path(0, lattice.goal());
        ASSERT_EQ(way.size(), static_cast<std::size_t>(lattice.columns()));
        for (std::size_t k = 1; k + 1 < way.size(); ++k) {
            EXPECT_EQ(lattice.degree(way[k]), 2) << "node " << way[k];
        }
        const int deadEnd = lattice.node(bottom, lattice.columns() - 2);
        EXPECT_EQ(lattice.degree(deadEnd), 1);
        const std::vector<int> wrongWay = lattice.path(0, deadEnd);
        EXPECT_GE(wrongWay.size(), static_cast<std::size_t>(bottom + lattice.columns() - 1));
        for (int n = 0; n < lattice.nodeCount(); ++n) {
            const std::vector<int> path = lattice.path(0, n);
            ASSERT_FALSE(path.empty()) << "node " << n;
            // Every node off the way to the goal is reached down the first column.
            if (std::find(way.begin(), way.end(), n) == way.end()) {
                EXPECT_EQ(path[1], lattice.node(1, 0)) << "node " << n;
            }
        }
    }
}

TEST(BraidedBranches, JoinSomeOfTheBranchingLayoutsDeadEndsIntoLoops) {
    for (std::uint64_t seed : seeds) {
        SCOPED_TRACE(seed);
        const Lattice braided = laidOut(Layout::braidedBranches, 0, seed);
        const Lattice branching = laidOut(Layout::branching, 0, seed);
        EXPECT_LT(deadEnds(braided) * 4, deadEnds(branching) * 3);
        EXPECT_GT(deadEnds(braided), 0);
    }
}

// Maze 3 is the first level's straight run of jumps, and it drops down the last column into
// the goal at the end of the run; maze 7 is its single fork.
TEST(FirstLevelDrafts, TheJumpRunAndTheSingleForkComeDownTheLastColumnIntoTheGoal) {
    for (int maze : {3, 7}) {
        SCOPED_TRACE(maze);
        const MazePlan plan = planFor(maze);
        ASSERT_GE(plan.dropRow, 0);
        const GeneratedMaze draft = generateMaze(maze, 11, 10);
        ASSERT_GT(draft.par, 0) << draft.lastRefusal;
        const MazeGrid& grid = draft.grid;
        const int dropFrom = 2 + plan.dropRow * (wide + 1);
        for (int row = dropFrom; row < mazeRows; ++row) {
            EXPECT_EQ(grid.at(row, mazeColumns - 1), cell::Passage) << "row " << row;
            EXPECT_EQ(grid.at(row, mazeColumns - 2), row == dropFrom ? cell::Passage : cell::Wall)
                << "row " << row;
        }
        EXPECT_EQ(grid.at(dropFrom - 1, mazeColumns - 1), cell::Wall);
        EXPECT_TRUE(solveMaze(MarkerModel(grid)).finished);
    }
    const GeneratedMaze run = generateMaze(3, 11, 10);
    const int runRow = 2 + planFor(3).dropRow * (wide + 1);
    int pits = 0;
    for (int column = 1; column <= mazeColumns; ++column) {
        pits += run.grid.at(runRow, column) == cell::Pit ? 1 : 0;
    }
    EXPECT_EQ(pits, planFor(3).pitJumps);
}

}  // namespace
}  // namespace orvanel::maze
