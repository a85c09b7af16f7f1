/*
 * Checks how the model turns one key press or one wait into a move, on mazes mostly drawn as text.
 * A table covers steps, leaps, bounces, falls and turns from one fixed position; the other tests
 * cover cells that change once left, the ways into the goal, and the entrance. A run of moves is
 * played by feeding the position each call returns into the next.
 */
#include "tools/maze/marker_model.h"

#include <gtest/gtest.h>

#include "tests/tools/maze_sketch.h"

namespace orvanel::maze {
namespace {

using test::sketch;

// Steps are differences between entries in screen order, so down and up are mazeColumns with a
// plus or a minus sign.
constexpr int right = 1;
constexpr int left = -1;

// The marker stands at row 2, column 3, heading right, on the row drawn.
struct Case {
    const char* name;
    std::string row2;
    std::string row3;
    Action action;
    MoveKind kind;
    // A leap along the row gives 2, turning back gives -1, and a turn down gives 80, one whole row
    // on.
    int cellsOn;  // where the marker stands after it, counted in screen order
    // A push before a wall ends with left although the marker moved: from column 3 it goes to
    // column 4, and the wall at column 5 turns it round within the same move.
    int stepAfter;
    bool jumpedPit;
};

TEST(MarkerModel, MovesByTheMarkersRules) {
    const std::vector<Case> cases = {
        {"an open cell ahead is stepped onto", "#    #", "######", Action::wait, MoveKind::stepped,
         1, right, false},
        {"a wall ahead bounces", "#  ###", "######", Action::wait, MoveKind::bounced, 0, left,
         false},
        {"a hidden wall ahead bounces", "#  w##", "######", Action::wait, MoveKind::bounced, 0,
         left, false},
        {"a pit ahead is a fall", "#  o #", "######", Action::wait, MoveKind::fell, 0, right,
         false},
        {"a push leaps two open cells", "#     #", "######", Action::right, MoveKind::leapt, 2,
         right, false},
        {"a push jumps a pit", "#  o  #", "######", Action::right, MoveKind::leapt, 2, right, true},
        {"a pit with a wall beyond is a fall", "#  o###", "######", Action::right, MoveKind::fell,
         0, right, false},
        {"a push before a wall moves one cell and turns back", "#   ###", "######", Action::right,
         MoveKind::stepped, 1, left, false},
        {"the same before a hidden wall", "#   w##", "######", Action::right, MoveKind::stepped, 1,
         left, false},
        {"a push into a wall bounces", "#  ###", "######", Action::right, MoveKind::bounced, 0,
         left, false},
        {"a turn into a wall does nothing", "#    #", "######", Action::down, MoveKind::nothing, 0,
         right, false},
        {"a turn into a hidden wall does nothing", "#    #", "##w###", Action::down,
         MoveKind::nothing, 0, right, false},
        {"a turn into a pit is a fall", "#    #", "##o###", Action::down, MoveKind::fell, 0, right,
         false},
        {"a turn steps at once", "#    #", "## ###", Action::down, MoveKind::stepped, 80,
         mazeColumns, false},
        {"turning back steps back", "#    #", "######", Action::left, MoveKind::stepped, -1, left,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MarkerModel model(sketch({"#E###", c.row2, c.row3}));
        MarkerPosition from;
        from.entry = cellEntry(2, 3);
        from.step = right;
        const Move move = model.act(from, c.action);
        EXPECT_EQ(move.kind, c.kind);
        // After a fall the position is not compared, so the place and step listed for those cases
        // have no effect on the result.
        if (move.kind != MoveKind::fell) {
            EXPECT_EQ(move.after.entry, cellEntry(2, 3) + c.cellsOn);
            EXPECT_EQ(move.after.step, c.stepAfter);
        }
        EXPECT_EQ(move.jumpedPit, c.jumpedPit);
    }
}

TEST(MarkerModel, CrumblingFloorsAndClosingPassagesChangeWhenLeft) {
    const MarkerModel model(sketch({"#E###", "#cd  #"}));
    MarkerPosition position;  // row 2, column 2, heading down onto a wall
    position.step = right;
    // The marker goes from column 2 to column 3: the crumbling floor behind it becomes a pit,
    // while the closing passage stays open as long as the marker stands on it.
    position = model.act(position, Action::wait).after;
    EXPECT_EQ(model.valueAt(position, cellEntry(2, 2)), cell::Pit);
    EXPECT_EQ(model.valueAt(position, cellEntry(2, 3)), cell::ClosingPassage);
    position = model.act(position, Action::wait).after;
    EXPECT_EQ(model.valueAt(position, cellEntry(2, 3)), cell::Wall);
    // The way back is shut: turning back into the closed passage does nothing.
    EXPECT_EQ(model.act(position, Action::left).kind, MoveKind::nothing);
}

TEST(MarkerModel, TheGoalIsReachedByAStepATurnOrALeap) {
    MazeGrid grid = test::lCorridor();
    grid.at(23, 79) = cell::Passage;
    const MarkerModel model(grid);
    MarkerPosition besideIt;
    besideIt.entry = cellEntry(24, 79);
    besideIt.step = right;
    EXPECT_EQ(model.act(besideIt, Action::down).kind, MoveKind::arrived);
    besideIt.step = mazeColumns;
    EXPECT_EQ(model.act(besideIt, Action::wait).kind, MoveKind::arrived);
    MarkerPosition twoAbove;
    twoAbove.entry = cellEntry(23, 79);
    twoAbove.step = mazeColumns;
    // From row 23 a push in the marker's own heading leaps over row 24 and lands on the goal in
    // row 25.
    EXPECT_EQ(model.act(twoAbove, Action::down).kind, MoveKind::arrived);
}

TEST(MarkerModel, TheEntranceIsAWallDuringTheRun) {
    const MarkerModel model(sketch({"# ##", "#  #"}));
    MarkerPosition start;
    start.step = -mazeColumns;
    // The cell above the start is drawn as a blank, like an open cell, yet the marker bounces off
    // it.
    EXPECT_EQ(model.act(start, Action::wait).kind, MoveKind::bounced);
}

}  // namespace
}  // namespace orvanel::maze
