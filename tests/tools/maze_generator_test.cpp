#include "tools/maze/maze_generator.h"

#include <gtest/gtest.h>

#include "game/maze_code.h"
#include "tools/maze/maze_requirements.h"
#include "tools/maze/maze_solver.h"
#include "tools/maze/sighted_player.h"

namespace orvanel::maze {
namespace {

TEST(MazeGenerator, ASeedAlwaysGivesTheSameSoundMaze) {
    for (int maze : {5, 33, finalMaze}) {
        SCOPED_TRACE(maze);
        const GeneratedMaze draft = generateMaze(maze, 7, 3);
        ASSERT_GT(draft.par, 0) << draft.lastRefusal;
        EXPECT_EQ(generateMaze(maze, 7, 3).grid, draft.grid);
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

}  // namespace
}  // namespace orvanel::maze
