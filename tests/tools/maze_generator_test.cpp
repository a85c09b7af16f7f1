#include "tools/maze/maze_generator.h"

#include <gtest/gtest.h>

#include "game/maze_code.h"
#include "tools/maze/kind_effects.h"
#include "tools/maze/maze_requirements.h"
#include "tools/maze/maze_solver.h"
#include "tools/maze/sighted_player.h"

namespace orvanel::maze {
namespace {

TEST(MazeGenerator, ASeedAlwaysGivesTheSameSoundMaze) {
    for (int maze : {5, 33, finalMaze}) {
        SCOPED_TRACE(maze);
        const GeneratedMaze draft = generateMaze(maze, 7, 1);
        ASSERT_GT(draft.par, 0) << draft.lastRefusal;
        EXPECT_EQ(generateMaze(maze, 7, 1).grid, draft.grid);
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

// Mazes 13, 31 and 33 bring in crumbling floors, closing passages and hidden passages, each
// beside the hidden walls known from mazes 11 and 12.
TEST(MazeGenerator, EverySpecialKindOfADraftChangesTheWayOrTheDeaths) {
    for (int maze : {13, 31, 33}) {
        SCOPED_TRACE(maze);
        const GeneratedMaze draft = generateMaze(maze, 11, 10);
        ASSERT_GT(draft.par, 0) << draft.lastRefusal;
        EXPECT_TRUE(draft.complete);
        const PlayerResult player = playByEye(draft.grid);
        const std::vector<KindEffect> effects =
            kindEffects(draft.grid, parRoute(MarkerModel(draft.grid)), player);
        EXPECT_EQ(effects.size(), 2u);
        for (const KindEffect& effect : effects) {
            EXPECT_TRUE(effect.changesRoute || effect.changesDeaths) << kindName(effect.kind);
        }
    }
}

}  // namespace
}  // namespace orvanel::maze
