#include "tools/maze/maze_stats.h"

#include <gtest/gtest.h>

#include "tests/tools/maze_sketch.h"
#include "tools/maze/kind_effects.h"

namespace orvanel::maze {
namespace {

// The L corridor with a crumbling floor on its way down, a nub off it at row 10 whose cell is a
// crumbling floor too, and hidden walls beside the way and away from it.
MazeGrid corridorWithSpecials() {
    MazeGrid grid = test::lCorridor();
    grid.at(20, 2) = cell::CrumblingFloor;
    grid.at(10, 3) = cell::CrumblingFloor;
    grid.at(5, 3) = cell::HiddenWall;
    grid.at(12, 40) = cell::HiddenWall;
    return grid;
}

TEST(MazeStats, CountsTheSpecialCellsOnTheParRouteAndOffIt) {
    const MazeGrid grid = corridorWithSpecials();
    const MazeStats stats = measureMaze(grid, 21, parRoute(MarkerModel(grid)));
    EXPECT_EQ(stats.crumblingFloors, 2);
    EXPECT_EQ(stats.crumblingFloorsOnRoute, 1);
    EXPECT_EQ(stats.hiddenWalls, 2);
    EXPECT_EQ(stats.hiddenWallsBesideRoute, 1);
    EXPECT_GT(stats.junctionsPer100Steps(), 0);
    EXPECT_DOUBLE_EQ(stats.junctionsPer100Steps(), 100.0 * stats.routeJunctions / stats.steps);
}

TEST(MazeStats, LevelsSumTheCellsAndTakeTheMedianOfTheLateDeaths) {
    const MazeGrid grid = corridorWithSpecials();
    std::vector<MazeStats> mazes;
    const double usualDeaths[] = {0.1, 0.3, 0.2};
    for (int k = 0; k < 3; ++k) {
        MazeStats stats = measureMaze(grid, 21 + k, parRoute(MarkerModel(grid)));
        MazeTiming timing;
        timing.usual.runs = 10;
        timing.usual.deaths = static_cast<int>(usualDeaths[k] * 10);
        timing.harsh.runs = 10;
        timing.harsh.deaths = 10;
        timing.informed.runs = 4;
        timing.informed.deaths = k;
        timing.informed.shutInRuns = k;
        addTiming(stats, timing);
        mazes.push_back(stats);
    }
    const std::vector<LevelStats> levels = levelStats(mazes);
    ASSERT_EQ(levels.size(), 1u);
    const LevelStats& level = levels[0];
    EXPECT_EQ(level.level, 3);
    EXPECT_DOUBLE_EQ(level.medianLateDeaths[0], 0);
    EXPECT_DOUBLE_EQ(level.medianLateDeaths[1], 0.2);
    EXPECT_DOUBLE_EQ(level.medianLateDeaths[2], 1);
    EXPECT_DOUBLE_EQ(level.medianInformedDeaths, 0.25);
    EXPECT_EQ(level.shutInRuns, 3);
    EXPECT_EQ(level.crumblingFloors[0], 3);
    EXPECT_EQ(level.crumblingFloors[1], 3);
    EXPECT_EQ(level.hiddenWalls[0], 3);
    EXPECT_EQ(level.hiddenWalls[1], 3);
    // The aim of the level is in the tables.
    const std::string table = statsMarkdown(mazes, "chart.svg");
    EXPECT_NE(table.find("| 0 / 20 / 100 | 4-8 | 25 | 3 |"), std::string::npos) << table;
}

}  // namespace
}  // namespace orvanel::maze

namespace orvanel::maze {
namespace {

// Two ways down: the one that looks shortest, down column 2 and along row 24, ends at a hidden
// wall at row 24, column 40; the true way runs along row 2, down column 40, along row 12 and
// down column 79 to the goal.
MazeGrid falseLeadAndTrueWay() {
    std::vector<std::string> lines(24, "# " + std::string(78, '#'));
    lines[0] = "#E";
    lines[1] = "#" + std::string(39, ' ');
    for (int row = 3; row <= 11; ++row) {
        lines[row - 1][39] = ' ';
    }
    lines[11] = "# " + std::string(37, '#') + std::string(40, ' ');
    for (int row = 13; row <= 23; ++row) {
        lines[row - 1][78] = ' ';
    }
    lines[23] = "#" + std::string(38, ' ') + "w" + std::string(39, ' ');
    return test::sketch(lines);
}

TEST(MazeStats, TheFirstTryMeetsTheFalseLeadAndKnowingTheMazeSavesTheDetour) {
    const MazeGrid grid = falseLeadAndTrueWay();
    const Route par = parRoute(MarkerModel(grid));
    ASSERT_TRUE(par.finished);
    MazeStats stats = measureMaze(grid, 21, par);
    const PlayerResult player = playByEye(grid);
    ASSERT_TRUE(player.finished);
    addFirstTry(stats, grid, par, player);
    EXPECT_EQ(stats.hiddenWallsMet, 1);
    // Down to row 24 and along it to the hidden wall and back is far more than the true way.
    EXPECT_GT(stats.firstTrySteps, stats.steps + 2 * 38);
    EXPECT_NEAR(stats.knowledgeSaving(), 1 - static_cast<double>(stats.steps) / stats.firstTrySteps,
                1e-9);
    EXPECT_TRUE(stats.comesDown);
    // The L corridor comes along row 24, and a first try of it is the par route itself.
    const MazeGrid plain = test::lCorridor();
    const Route plainPar = parRoute(MarkerModel(plain));
    MazeStats plainStats = measureMaze(plain, 21, plainPar);
    addFirstTry(plainStats, plain, plainPar, playByEye(plain));
    EXPECT_FALSE(plainStats.comesDown);
    EXPECT_EQ(plainStats.hiddenWallsMet, 0);
    EXPECT_EQ(plainStats.firstTrySteps, plainStats.steps);
    EXPECT_DOUBLE_EQ(plainStats.knowledgeSaving(), 0);
}

TEST(MazeStats, TheQuietStretchIsTheLongestRunBetweenTwoHazards) {
    struct Case {
        std::vector<int> floorRows;  // crumbling floors on the way down column 2
        int quiet;
    };
    const Case cases[] = {
        {{}, 0},
        {{10}, 0},  // one hazard leaves nothing between two
        {{5, 10, 20}, 10},
        {{5, 18, 20}, 13},
    };
    for (const Case& c : cases) {
        MazeGrid grid = test::lCorridor();
        for (int row : c.floorRows) {
            grid.at(row, 2) = cell::CrumblingFloor;
        }
        const MazeStats stats = measureMaze(grid, 21, parRoute(MarkerModel(grid)));
        EXPECT_EQ(stats.quietSteps, c.quiet) << c.floorRows.size() << " floors";
        EXPECT_DOUBLE_EQ(stats.quietShare(), static_cast<double>(c.quiet) / stats.steps);
    }
}

TEST(MazeStats, ADecoyIsAPitBetweenOpenCellsThatNoOneCrosses) {
    MazeGrid grid = test::lCorridor();
    grid.at(10, 3) = cell::Pit;  // a nub off the way: open on one side only
    grid.at(12, 3) = cell::Pit;  // a gap to a corridor beside the way
    grid.at(12, 4) = cell::Passage;
    grid.at(24, 40) = cell::Pit;  // jumped on the way: not a decoy
    const Route par = parRoute(MarkerModel(grid));
    MazeStats stats = measureMaze(grid, 21, par);
    addFirstTry(stats, grid, par, playByEye(grid));
    EXPECT_EQ(stats.pitJumps, 1);
    EXPECT_EQ(stats.decoyGaps, 1);
}

}  // namespace
}  // namespace orvanel::maze
