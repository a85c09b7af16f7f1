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
