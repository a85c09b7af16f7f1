#include "tools/maze/missed_turns.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/tools/maze_sketch.h"
#include "tools/maze/kind_effects.h"

namespace orvanel::maze {
namespace {

using test::sketch;

// Down column 2 from the start; at row 10 the way turns right, while a dead end runs on down to
// row 12. Along row 10 to column 79, then down to the goal.
MazeGrid mazeWithATurnAtAJunction() {
    std::vector<std::string> lines(24, "# ");
    lines[0] = "#E";
    for (int row = 13; row <= 24; ++row) {
        lines[row - 1] = "##";
    }
    lines[9] = "#" + std::string(78, ' ');
    for (int row = 11; row <= 24; ++row) {
        lines[row - 1] += std::string(76, '#') + " ";
    }
    return sketch(lines);
}

std::optional<MissedTurn> missedAt(const std::vector<MissedTurn>& missed, int entry) {
    for (const MissedTurn& turn : missed) {
        if (turn.at == entry) {
            return turn;
        }
    }
    return std::nullopt;
}

// A turn missed where the way bends: the marker turns back on the bend itself, and comes back
// onto the cell it has just left. Fallen in, that floor must be jumped, or the key pressed again.
TEST(MissedTurns, AtABendTheMarkerComesBackOntoTheCellBeforeIt) {
    MazeGrid grid = test::lCorridor();
    const int bend = cellEntry(24, 2);
    const int before = cellEntry(23, 2);
    EXPECT_EQ(fallsAfterMissedTurns(grid, parRoute(MarkerModel(grid))), 0);

    grid.entry(before) = cell::CrumblingFloor;
    const MarkerModel model(grid);
    const Route par = parRoute(model);
    ASSERT_TRUE(par.finished);
    const std::vector<MissedTurn> missed = missedTurns(model, par);
    const std::optional<MissedTurn> turn = missedAt(missed, bend);
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->bounce, bend);
    EXPECT_EQ(turn->comeBackOnto, before);
    EXPECT_TRUE(turn->falls);
    EXPECT_EQ(fallsAfterMissedTurns(grid, par), 1);

    // After the bounce, a push leaps the fallen floor and the turn's key still works.
    MarkerPosition at = model.act(MarkerPosition{}, Action::wait).after;
    while (at.entry != bend) {
        at = model.act(at, Action::wait).after;
    }
    const Move bounce = model.act(at, Action::wait);
    ASSERT_EQ(bounce.kind, MoveKind::bounced);
    const Move jump = model.act(bounce.after, Action::up);
    EXPECT_EQ(jump.kind, MoveKind::leapt);
    EXPECT_EQ(jump.after.entry, cellEntry(22, 2));
    EXPECT_EQ(model.act(bounce.after, Action::right).after.entry, cellEntry(24, 3));
}

// A turn missed at a junction runs on into the dead end beyond and comes back from its end.
TEST(MissedTurns, AtAJunctionTheMarkerComesBackFromTheDeadEndBeyond) {
    MazeGrid grid = mazeWithATurnAtAJunction();
    const MarkerModel plain(grid);
    const Route par = parRoute(plain);
    ASSERT_TRUE(par.finished);
    const std::optional<MissedTurn> turn = missedAt(missedTurns(plain, par), cellEntry(10, 2));
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->bounce, cellEntry(12, 2));
    EXPECT_EQ(turn->comeBackOnto, cellEntry(11, 2));
    EXPECT_FALSE(turn->falls);

    grid.entry(cellEntry(11, 2)) = cell::CrumblingFloor;
    EXPECT_EQ(fallsAfterMissedTurns(grid, par), 1);
}

// Where a missed turn comes back onto a fallen floor, it must be saved at once: after a bounce
// on the turn itself by the turn's key, past a junction by a push onto open ground. A bounce
// off a hidden wall gives no warning, so no floor may wait behind one.
TEST(MissedTurns, AFallenFloorThatCannotBeLeftAtOnceIsFound) {
    struct Change {
        int row;
        int column;
        CellValue value;
    };
    struct Case {
        const char* what;
        MazeGrid grid;
        std::vector<Change> changes;
        bool savable;
    };
    const CellValue floor = cell::CrumblingFloor;
    const std::vector<Case> cases = {
        {"a floor behind a bend", test::lCorridor(), {{23, 2, floor}}, true},
        {"three cells behind a bend",
         test::lCorridor(),
         {{21, 2, floor}, {22, 2, floor}, {23, 2, floor}},
         true},
        {"a bend whose way on looks open",
         test::lCorridor(),
         {{23, 2, floor}, {25, 2, cell::HiddenWall}},
         false},
        {"one cell past a junction", mazeWithATurnAtAJunction(), {{11, 2, floor}}, true},
        {"two cells past a junction",
         mazeWithATurnAtAJunction(),
         {{13, 2, cell::Passage}, {11, 2, floor}, {12, 2, floor}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MazeGrid grid = c.grid;
        for (const Change& change : c.changes) {
            grid.at(change.row, change.column) = change.value;
        }
        const Route par = parRoute(MarkerModel(grid));
        ASSERT_TRUE(par.finished);
        EXPECT_EQ(unsavableMissedTurn(grid, par).has_value(), !c.savable);
    }
}

// The L corridor with a side way off column 2 at row 10: two cells to the right and then a pit.
// A marker that turns into it and runs on cannot be saved, but with a door at its mouth the door
// shuts behind it and leaves it a pocket with a pit and no way to the goal.
TEST(TurnBack, FindsTheDoorThatShutsAWrongTurnIn) {
    MazeGrid open = test::lCorridor();
    open.at(10, 3) = cell::Passage;
    open.at(10, 4) = cell::Passage;
    open.at(10, 5) = cell::Pit;
    MazeGrid door = open;
    door.at(10, 3) = cell::ClosingPassage;
    const Route par = parRoute(MarkerModel(door));
    ASSERT_TRUE(par.finished);
    EXPECT_EQ(shutInByATurnBack(door, par), cellEntry(10, 2));
    EXPECT_EQ(shutInByATurnBack(open, parRoute(MarkerModel(open))), std::nullopt);
    // The par route never turns there, so no late key of it is shut in; and the pocket holds a
    // pit, so a run shut in there still ends.
    EXPECT_EQ(shutInByALateKey(door, par), std::nullopt);
    EXPECT_EQ(findShutInCell(door), std::nullopt);
}

}  // namespace
}  // namespace orvanel::maze
