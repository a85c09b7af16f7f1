// The marker's rule for each kind of cell, by the way the marker comes at it.
#include "game/cell_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/maze_code.h"

namespace orvanel {
namespace {

// Checks the cell rules from two sides. Tables of hand-written rows drive the parameterised tests:
// one table gives a cell value and an approach with the full reaction expected, the other gives a
// value and what it turns into behind the marker. The later tests then run through the values 0 to
// 255 and hold the rule functions against each other, so a value without a row of its own is
// covered too. The last test compares the rule table itself with the values the maze code can
// produce.
constexpr Approach step = Approach::step;
constexpr Approach turn = Approach::turn;
constexpr Approach leap = Approach::leap;

constexpr bool beep = true;
constexpr bool silent = false;
// An empty optional is part of the expectation: a reaction that rewrites the cell, even with the
// value it already had, does not equal it.
constexpr std::optional<CellValue> unchanged = std::nullopt;

// Values no kind names, one from each range.
constexpr CellValue unnamedDarkOpen = 3;
// Open like 3, but the two part once the marker moves on: 3 becomes Trail while 12 stays 12.
constexpr CellValue unnamedBrightOpen = 12;
// The approach decides for this one: a step or a turn mends it to Passage, while a leap is blocked
// with a beep and leaves a Wall.
constexpr CellValue unnamedWallLike = 20;
constexpr CellValue unnamedHigh = 77;

struct RuleCase {
    const char* name;
    CellValue value;
    Approach approach;
    Outcome outcome;
    bool beeps;
    std::optional<CellValue> becomes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RuleCase; without it a failing case would be printed as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.name;
}

// Rows for one value differ where the approach matters. A Wall beeps on a step or a leap but not
// on a turn, whereas a HiddenWall beeps on all three, since it also changes to Wall.
const RuleCase ruleCases[] = {
    {"PassageIsSteppedOnto", cell::Passage, step, Outcome::entered, silent, unchanged},
    {"PassageIsTurnedOnto", cell::Passage, turn, Outcome::entered, silent, unchanged},
    {"PassageIsLeaptOnto", cell::Passage, leap, Outcome::entered, silent, unchanged},
    {"TrailIsSteppedOnto", cell::Trail, step, Outcome::entered, silent, unchanged},
    {"TrailIsTurnedOnto", cell::Trail, turn, Outcome::entered, silent, unchanged},
    {"HiddenPassageIsSteppedOnto", cell::HiddenPassage, step, Outcome::entered, silent, unchanged},
    {"HiddenPassageIsLeaptOnto", cell::HiddenPassage, leap, Outcome::entered, silent, unchanged},
    {"BrightPassageIsTurnedOnto", cell::BrightPassage, turn, Outcome::entered, silent, unchanged},
    {"CrumblingFloorIsSteppedOnto", cell::CrumblingFloor, step, Outcome::entered, silent,
     unchanged},
    {"ClosingPassageIsLeaptOnto", cell::ClosingPassage, leap, Outcome::entered, silent, unchanged},
    {"WallAheadBouncesWithABeep", cell::Wall, step, Outcome::blocked, beep, unchanged},
    {"WallTurnedIntoStopsWithoutASound", cell::Wall, turn, Outcome::blocked, silent, unchanged},
    {"WallTwoAheadStopsTheLeapWithABeep", cell::Wall, leap, Outcome::blocked, beep, unchanged},
    {"HiddenWallAheadShowsAndBounces", cell::HiddenWall, step, Outcome::blocked, beep, cell::Wall},
    {"HiddenWallTurnedIntoShowsWithABeep", cell::HiddenWall, turn, Outcome::blocked, beep,
     cell::Wall},
    {"HiddenWallTwoAheadShowsAndStopsTheLeap", cell::HiddenWall, leap, Outcome::blocked, beep,
     cell::Wall},
    {"PitAheadIsAFall", cell::Pit, step, Outcome::fell, silent, unchanged},
    {"PitTurnedIntoIsAFall", cell::Pit, turn, Outcome::fell, silent, unchanged},
    {"PitTwoAheadIsAFall", cell::Pit, leap, Outcome::fell, silent, unchanged},
    {"GoalAheadArrives", cell::Goal, step, Outcome::arrived, silent, unchanged},
    {"GoalTurnedIntoArrives", cell::Goal, turn, Outcome::arrived, silent, unchanged},
    {"GoalTwoAheadArrives", cell::Goal, leap, Outcome::arrived, silent, unchanged},
    {"UnnamedOpenValueIsSteppedOnto", unnamedBrightOpen, step, Outcome::entered, silent, unchanged},
    {"UnnamedWallLikeValueAheadIsMended", unnamedWallLike, step, Outcome::mended, silent,
     cell::Passage},
    {"UnnamedWallLikeValueTurnedIntoIsMended", unnamedWallLike, turn, Outcome::mended, silent,
     cell::Passage},
    {"UnnamedWallLikeValueTwoAheadShowsAsAWall", unnamedWallLike, leap, Outcome::blocked, beep,
     cell::Wall},
    {"MarkerAheadIsMended", cell::Marker, step, Outcome::mended, silent, cell::Passage},
    {"UnnamedHighValueTwoAheadIsMended", unnamedHigh, leap, Outcome::mended, silent, cell::Passage},
};

class CellRule : public testing::TestWithParam<RuleCase> {};

// The three parts are checked with EXPECT, so one wrong part does not keep the others from being
// reported.
TEST_P(CellRule, SaysWhatTheMarkerDoesThere) {
    const RuleCase& c = GetParam();
    const Reaction reaction = reactionAt(c.value, c.approach);
    EXPECT_EQ(reaction.outcome, c.outcome);
    EXPECT_EQ(reaction.beeps, c.beeps);
    EXPECT_EQ(reaction.becomes, c.becomes);
}

// The row's name becomes part of the test name, so names must be unique within the table and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CellRule, testing::ValuesIn(ruleCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LeftCase {
    const char* name;
    CellValue value;
    CellValue leftAs;
};

void PrintTo(const LeftCase& c, std::ostream* out) {
    *out << c.name;
}

const LeftCase leftCases[] = {
    {"PassageBecomesTrail", cell::Passage, cell::Trail},
    {"TrailStaysTrail", cell::Trail, cell::Trail},
    {"HiddenPassageBecomesTrail", cell::HiddenPassage, cell::Trail},
    {"BrightPassageBecomesTrail", cell::BrightPassage, cell::Trail},
    {"CrumblingFloorBecomesAPit", cell::CrumblingFloor, cell::Pit},
    {"ClosingPassageBecomesAWall", cell::ClosingPassage, cell::Wall},
    {"UnnamedDarkOpenValueBecomesTrail", unnamedDarkOpen, cell::Trail},
    {"UnnamedBrightOpenValueStaysAsItIs", unnamedBrightOpen, unnamedBrightOpen},
    {"MarkerStaysAsItIs", cell::Marker, cell::Marker},
};

class CellLeft : public testing::TestWithParam<LeftCase> {};

TEST_P(CellLeft, SaysWhatTheCellBecomesBehindTheMarker) {
    EXPECT_EQ(leftBehind(GetParam().value), GetParam().leftAs);
}

INSTANTIATE_TEST_SUITE_P(Cases, CellLeft, testing::ValuesIn(leftCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Plain ints let the loop stop at 256 and make traces and set differences print as numbers.
std::vector<int> allValues() {
    std::vector<int> values(256);
    for (int value = 0; value < 256; ++value) {
        values[value] = value;
    }
    return values;
}

TEST(CellRules, OpenValuesAreExactlyThoseEveryMoveEnters) {
    for (int value : allValues()) {
        SCOPED_TRACE(value);
        const auto v = static_cast<CellValue>(value);
        for (Approach approach : {step, turn, leap}) {
            // The equality works both ways: an open value must be entered by all three approaches,
            // and a value that is not open by none of them.
            EXPECT_EQ(reactionAt(v, approach).outcome == Outcome::entered, isOpen(v));
        }
    }
}

TEST(CellRules, OnlyWallsHoldTheMarkerAndOnlyPitsAndTheGoalEndTheRun) {
    std::set<int> holding;
    std::set<int> ending;
    for (int value : allValues()) {
        if (holdsTheMarker(static_cast<CellValue>(value))) {
            holding.insert(value);
        }
        if (endsTheRun(static_cast<CellValue>(value))) {
            ending.insert(value);
        }
    }
    // Whole sets are compared, so an extra value fails as surely as a lacking one. The value 20
    // must stay out of the holding set although it blocks a leap.
    EXPECT_EQ(holding, (std::set<int>{cell::Wall, cell::HiddenWall}));
    EXPECT_EQ(ending, (std::set<int>{cell::Pit, cell::Goal}));
}

TEST(CellRules, APushLeapsOverOpenCellsAndJumpsPits) {
    for (int value : allValues()) {
        SCOPED_TRACE(value);
        const auto v = static_cast<CellValue>(value);
        // The reaction to a step onto the nearer cell decides whether the push carries on. A Pit
        // counts although its outcome is a fall, but the Goal, or a value that would be mended
        // such as 20, does not.
        EXPECT_EQ(leapsOver(reactionAt(v, step)), isOpen(v) || v == cell::Pit);
    }
}

// A second row for a kind would hide the first, and a kind the book codes without a row would
// behave as a value no kind names.
TEST(CellRules, EveryKindTheBookCodesHasOneRow) {
    std::vector<CellValue> kinds;
    for (const KindRule& rule : kindRules) {
        kinds.push_back(rule.kind);
    }
    std::vector<CellValue> sorted = kinds;
    std::sort(sorted.begin(), sorted.end());
    // Sorting puts equal kinds side by side, which is the only place adjacent_find looks; reaching
    // the end means no kind has two rows.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    std::vector<CellValue> coded(escapedCellValues.begin(), escapedCellValues.end());
    // The first plain entry is skipped, so it may lack a row without failing the test.
    coded.insert(coded.end(), plainCellValues.begin() + 1, plainCellValues.end());
    for (CellValue kind : coded) {
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << int{kind};
    }
}

}  // namespace
}  // namespace orvanel
