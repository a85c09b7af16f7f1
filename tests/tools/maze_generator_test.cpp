#include "tools/maze/maze_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/maze_code.h"
#include "tools/maze/black_fields.h"
#include "tools/maze/kind_effects.h"
#include "tools/maze/maze_requirements.h"
#include "tools/maze/maze_solver.h"
#include "tools/maze/maze_stats.h"
#include "tools/maze/sighted_player.h"
#include "tools/maze/timing_figures.h"

namespace orvanel::maze {
namespace {

TEST(MazeGenerator, ASeedAlwaysGivesTheSameSoundMaze) {
    // Seeds whose first draft is kept.
    const std::vector<std::pair<int, std::uint64_t>> drafts = {{5, 7}, {33, 8}, {finalMaze, 7}};
    for (const auto& [maze, seed] : drafts) {
        SCOPED_TRACE(maze);
        const GeneratedMaze draft = generateMaze(maze, seed, 1);
        ASSERT_GT(draft.par, 0) << draft.lastRefusal;
        EXPECT_EQ(generateMaze(maze, seed, 1).grid, draft.grid);
        EXPECT_EQ(mazeProblems(draft.grid, maze), std::vector<std::string>{});
        const Route route = solveMaze(MarkerModel(draft.grid), RouteCost::fewestPresses);
        EXPECT_TRUE(route.finished);
        EXPECT_EQ(route.moves(), draft.par);
        const PlayerResult player = playByEye(draft.grid);
        EXPECT_TRUE(player.finished);
        EXPECT_TRUE(player.deaths.empty());
        EXPECT_FALSE(findShutInCell(draft.grid));
    }
    const GeneratedMaze other = generateMaze(5, 8, 3);
    ASSERT_GT(other.par, 0);
    EXPECT_NE(other.grid, generateMaze(5, 7, 3).grid);
}

// Mazes 13, 31 and 33 bring in crumbling floors, closing passages and hidden passages, beside
// the hidden walls known from mazes 11 and 12 (and from 15 on, floors behind missed turns).
TEST(MazeGenerator, EverySpecialKindOfADraftChangesTheWayOrTheDeaths) {
    const std::vector<std::pair<int, CellValue>> newKinds = {
        {13, cell::CrumblingFloor}, {31, cell::ClosingPassage}, {33, cell::HiddenPassage}};
    for (const auto& [maze, newKind] : newKinds) {
        SCOPED_TRACE(maze);
        const GeneratedMaze draft = generateMaze(maze, 11, 10);
        ASSERT_GT(draft.par, 0) << draft.lastRefusal;
        EXPECT_TRUE(draft.complete);
        const PlayerResult player = playByEye(draft.grid);
        const std::vector<KindEffect> effects =
            kindEffects(draft.grid, parRoute(MarkerModel(draft.grid)), player);
        // Copied into the lambda: clang 14 cannot capture a structured binding.
        EXPECT_TRUE(std::any_of(effects.begin(), effects.end(),
                                [kind = newKind](const KindEffect& e) { return e.kind == kind; }));
        for (const KindEffect& effect : effects) {
            EXPECT_FALSE(effect.idle()) << kindName(effect.kind);
        }
    }
}

}  // namespace
}  // namespace orvanel::maze

namespace orvanel::maze {
namespace {

// Maze 49 comes down column 79 to the goal and hides a short cut that only a turn enters; maze
// 57 also has a decoy of the same look, a pit.
TEST(MazeGenerator, SomeMazesComeDownTheRightEdgeAndHideAShortCut) {
    for (const int maze : {49, 57}) {
        SCOPED_TRACE(maze);
        const MazePlan plan = planFor(maze);
        ASSERT_TRUE(plan.comesDown);
        ASSERT_TRUE(plan.hiddenShortCut);
        const GeneratedMaze draft = generateMaze(maze, 11, 10);
        ASSERT_GT(draft.par, 0) << draft.lastRefusal;
        const Route par = parRoute(MarkerModel(draft.grid));
        MazeStats stats = measureMaze(draft.grid, maze, par);
        addFirstTry(stats, draft.grid, par, playByEye(draft.grid));
        EXPECT_TRUE(stats.comesDown);
        EXPECT_GT(stats.shortCutPassages, 0);
        EXPECT_GT(stats.knowledgeSaving(), 0);
        EXPECT_EQ(stats.decoyGaps > 0, plan.decoyGap);
    }
}

}  // namespace
}  // namespace orvanel::maze

namespace orvanel::maze {
namespace {

// Maze 84 holds a black field: pits in the wall between two stretches of the true way, one of
// them a hidden passage that the par route takes and the player who sees only the board, with a
// visible way round, never bets on.
TEST(MazeGenerator, ABlackFieldHidesOneWayThroughThatOnlyKnowingTheMazeTakes) {
    constexpr int maze = 84;
    ASSERT_TRUE(planFor(maze).blackField);
    const GeneratedMaze draft = generateMaze(maze, 40, 4);
    ASSERT_GT(draft.par, 0) << draft.lastRefusal;
    EXPECT_EQ(blackFieldsIn(draft.grid), 1);
    const Route par = parRoute(MarkerModel(draft.grid));
    const PlayerResult player = playByEye(draft.grid);
    EXPECT_TRUE(player.finished);
    EXPECT_TRUE(player.deaths.empty());
    MazeStats stats = measureMaze(draft.grid, maze, par);
    addFirstTry(stats, draft.grid, par, player);
    EXPECT_GT(stats.shortCutPassages, 0);
    EXPECT_GT(stats.knowledgeSaving(), 0);
    // No hidden wall stands beside the field: the black run through its hidden passage.
    const auto black = [&](int entry) {
        const CellValue value = draft.grid.entry(entry);
        return value == cell::Pit || value == cell::HiddenPassage;
    };
    const auto passage =
        std::find(draft.grid.cells.begin(), draft.grid.cells.end(), cell::HiddenPassage);
    ASSERT_NE(passage, draft.grid.cells.end());
    const int through = static_cast<int>(passage - draft.grid.cells.begin()) + 1;
    const int along = black(through - 1) || black(through + 1) ? 1 : mazeColumns;
    std::vector<int> field = {through};
    for (int way : {-along, along}) {
        for (int entry = through + way; black(entry); entry += way) {
            field.push_back(entry);
        }
    }
    EXPECT_GE(static_cast<int>(field.size()), fewestFieldCells);
    for (int entry : field) {
        for (int step : {-mazeColumns, -1, 1, mazeColumns}) {
            EXPECT_NE(draft.grid.entry(entry + step), cell::HiddenWall);
        }
    }
    EXPECT_EQ(measureTiming(draft.grid, maze).shutInRuns(), 0);
}

}  // namespace
}  // namespace orvanel::maze
