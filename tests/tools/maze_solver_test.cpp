#include "tools/maze/maze_solver.h"

#include <gtest/gtest.h>

#include "tests/tools/maze_sketch.h"
#include "tools/maze/route_text.h"

namespace orvanel::maze {
namespace {

// Plays a route's actions by the rules from the start and says where it ends.
MoveKind replay(const MarkerModel& model, const Route& route) {
    MarkerPosition position;
    for (const RouteStep& step : route.steps) {
        const Move move = model.act(position, step.action);
        if (move.kind == MoveKind::arrived || move.kind == MoveKind::fell ||
            move.kind == MoveKind::nothing) {
            return move.kind;
        }
        position = move.after;
    }
    return MoveKind::nothing;
}

TEST(MazeSolver, FindsTheFewestMovesAndAReplayableRoute) {
    // Down column 2 and along row 24: a push leaps two cells, so 22 cells down take 11 moves,
    // the turn at the corner one, and 77 cells along row 24 39 more, ending with a turn down.
    const MarkerModel model(test::lCorridor());
    const Route route = solveMaze(model);
    ASSERT_TRUE(route.finished);
    EXPECT_EQ(route.moves(), 11 + 1 + 38 + 1);
    EXPECT_EQ(replay(model, route), MoveKind::arrived);
    EXPECT_EQ(route.steps.back().action, Action::down);
}

TEST(MazeSolver, JumpsPitsAndRefusesGapsTooWideToJump) {
    MazeGrid grid = test::lCorridor();
    grid.at(24, 40) = cell::Pit;
    const Route jumped = solveMaze(MarkerModel(grid));
    ASSERT_TRUE(jumped.finished);
    EXPECT_EQ(replay(MarkerModel(grid), jumped), MoveKind::arrived);
    EXPECT_TRUE(std::any_of(jumped.steps.begin(), jumped.steps.end(),
                            [](const RouteStep& step) { return step.move.jumpedPit; }));

    grid.at(24, 41) = cell::Pit;
    EXPECT_FALSE(solveMaze(MarkerModel(grid)).finished);
    // The same gap made of hidden passages is open, though it looks the same.
    grid.at(24, 40) = cell::HiddenPassage;
    grid.at(24, 41) = cell::HiddenPassage;
    EXPECT_TRUE(solveMaze(MarkerModel(grid)).finished);
}

TEST(MazeSolver, AMarkerThatWouldOvershootABridgeMustTurnInTime) {
    // Row 2 leads over a crumbling bridge to a dead end at column 8; the way on turns down at
    // column 7. Bouncing at the dead end would bring the marker back onto the fallen bridge.
    std::vector<std::string> lines = {"#E#####", "# ccc  #"};
    for (int row = 3; row <= 23; ++row) {
        lines.push_back("###### #");
    }
    lines.push_back("######" + std::string(73, ' '));
    const MarkerModel model(test::sketch(lines));
    const Route route = solveMaze(model);
    ASSERT_TRUE(route.finished);
    EXPECT_EQ(replay(model, route), MoveKind::arrived);
    // Left to itself on the bridge, the marker bounces at the dead end and falls.
    MarkerPosition onBridge;
    onBridge.entry = cellEntry(2, 3);
    onBridge.step = 1;
    MoveKind last = MoveKind::stepped;
    for (int wait = 0; wait < 10 && last != MoveKind::fell; ++wait) {
        const Move move = model.act(onBridge, Action::wait);
        last = move.kind;
        onBridge = move.after;
    }
    EXPECT_EQ(last, MoveKind::fell);
    // The route turns down at the junction instead.
    EXPECT_TRUE(std::any_of(route.steps.begin(), route.steps.end(), [](const RouteStep& step) {
        return step.action == Action::down && step.move.after.entry == cellEntry(3, 7);
    }));
}

TEST(MazeSolver, PressesCanBeFewerThanOnTheParRoute) {
    const MarkerModel model(test::lCorridor());
    const Route fewestPresses = solveMaze(model, RouteCost::fewestPresses);
    ASSERT_TRUE(fewestPresses.finished);
    // One turn at the corner and one down into the goal; the rest is waiting.
    const auto presses =
        std::count_if(fewestPresses.steps.begin(), fewestPresses.steps.end(),
                      [](const RouteStep& step) { return step.action != Action::wait; });
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(routeText(fewestPresses), "wait 22\nright\nwait 76\ndown\n");
}

TEST(ShutIn, AClosingDoorIntoARoomWithoutAWayOutIsFound) {
    MazeGrid grid = test::lCorridor();
    for (int column = 3; column <= 5; ++column) {
        grid.at(2, column) = column == 3 ? cell::ClosingPassage : cell::Passage;
    }
    const std::optional<int> shutIn = findShutInCell(grid);
    ASSERT_TRUE(shutIn);
    EXPECT_EQ(rowOfEntry(*shutIn), 2);
    EXPECT_EQ(columnOfEntry(*shutIn), 4);
    // A pit in the room lets a run shut in there end.
    grid.at(3, 5) = cell::Pit;
    EXPECT_FALSE(findShutInCell(grid));
}

}  // namespace
}  // namespace orvanel::maze
