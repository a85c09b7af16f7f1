/*
 * Plays scripted moves of a MarkerState on small drawn boards and compares the board, the marker
 * and the log of the recording devices with what is expected. Moves that leave the marker on the
 * board are played by calling lookAhead and onCursorKey directly. Moves that end the run go
 * through run(), with key presses hooked into its counts, because the outcome comes back from
 * there. The last tests compare the whole device log, so they also fix the order of key switching,
 * counting and scenes. Every test first builds the board and the devices, then the marker on top
 * of them, then calls place and draw.
 */
#include <gtest/gtest.h>

#include "game/marker_state.h"
#include "tests/game/drawn_board.h"
#include "tests/game/recording_devices.h"

namespace orvanel::test {
namespace {

// Rows and columns count from 0 here, so {1, 1} is the first cell inside a border one cell thick.
struct Cell {
    int row;
    int column;
};

// One move of the marker: "v" is the look ahead of the step cycle, "U", "L", "R", "D" a key.
struct MoveCase {
    const char* name;
    std::vector<std::string> board;
    Cell start;
    // Played from left to right. A key for the heading already taken is a push, which can carry
    // the marker two cells and leaves the cell it passes over unchanged; a key for another heading
    // is a turn, which steps one cell or is blocked.
    std::string moves;
    std::vector<std::string> boardAfter;
    Cell positionAfter;
    Heading directionAfter;
    // What the last move returned; a blocked turn gives delay, while the other cases of the table
    // give turnKeysOn.
    HandlerStep lastStep;
    // The total over the whole string of moves, not just the last one.
    int beeps;
};

// The test list names a case by its name, not by its bytes.
void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

// Turns a heading into a distance in cell numbers, the form in which marker.direction() is
// compared. Cells are numbered row by row, so on a board 3 wide down is 3, up is -3, and left and
// right are -1 and 1.
int stepOf(Heading heading, int width) {
    switch (heading) {
        case Heading::up:
            return -width;
        case Heading::left:
            return -1;
        case Heading::right:
            return 1;
        case Heading::down:
            return width;
    }
    // Reached only by a value outside the four headings; it gives the function a result on that
    // path too.
    return 0;
}

// Returns the step of the last move alone, so the steps of earlier moves in a string such as "vvv"
// go unchecked. An empty string gives 0, and a letter outside the five is skipped.
HandlerStep playMoves(MarkerState& marker, const std::string& moves) {
    HandlerStep last = 0;
    for (char move : moves) {
        switch (move) {
            case 'v':
                last = marker.lookAhead();
                break;
            case 'U':
                last = marker.onCursorKey(Heading::up);
                break;
            case 'L':
                last = marker.onCursorKey(Heading::left);
                break;
            case 'R':
                last = marker.onCursorKey(Heading::right);
                break;
            case 'D':
                last = marker.onCursorKey(Heading::down);
                break;
        }
    }
    return last;
}

using markerStep::delay;
using markerStep::runOver;
using markerStep::turnKeysOn;
constexpr Heading up = Heading::up;
constexpr Heading down = Heading::down;
constexpr Heading right = Heading::right;

// Each case starts at {1, 1} heading down, so "v" and "D" look at row 2 and "R" is a turn. The
// first board shows the cell under the marker, because its value decides what is left behind: 'c'
// becomes 'o', 'd' becomes '#', and 'h', 'B' or a blank becomes 't'. In BounceThenStepBack the
// first "v" steps to row 2, the second meets the wall, beeps and turns the marker up, and the
// third steps back to row 1 and leaves 't' in row 2.
const MoveCase moveCases[] = {
    // The step cycle's look ahead.
    {"OpenCellIsSteppedOnto",
     {"###", "# #", "# #", "###"},
     {1, 1},
     "v",
     {"###", "#t#", "#M#", "###"},
     {2, 1},
     down,
     turnKeysOn,
     0},
    {"WallBouncesWithABeep",
     {"###", "# #", "###"},
     {1, 1},
     "v",
     {"###", "#M#", "###"},
     {1, 1},
     up,
     turnKeysOn,
     1},
    {"HiddenWallShowsAndBounces",
     {"###", "# #", "#w#"},
     {1, 1},
     "v",
     {"###", "#M#", "###"},
     {1, 1},
     up,
     turnKeysOn,
     1},
    {"OtherClosedValueIsRepairedNotEntered",
     {"###", "# #", "#?#"},
     {1, 1},
     "v",
     {"###", "#M#", "# #"},
     {1, 1},
     down,
     turnKeysOn,
     0},
    {"BounceThenStepBack",
     {"###", "# #", "# #", "###"},
     {1, 1},
     "vvv",
     {"###", "#M#", "#t#", "###"},
     {1, 1},
     up,
     turnKeysOn,
     1},
    // What a cell becomes behind the marker.
    {"CrumblingFloorBecomesAPit",
     {"###", "#c#", "# #", "###"},
     {1, 1},
     "v",
     {"###", "#o#", "#M#", "###"},
     {2, 1},
     down,
     turnKeysOn,
     0},
    {"ClosingPassageBecomesAWall",
     {"###", "#d#", "# #", "###"},
     {1, 1},
     "v",
     {"###", "###", "#M#", "###"},
     {2, 1},
     down,
     turnKeysOn,
     0},
    {"HiddenPassageBecomesTrail",
     {"###", "# #", "#h#", "# #", "###"},
     {1, 1},
     "vv",
     {"###", "#t#", "#t#", "#M#", "###"},
     {3, 1},
     down,
     turnKeysOn,
     0},
    {"BrightPassageBecomesTrail",
     {"###", "#B#", "# #", "###"},
     {1, 1},
     "v",
     {"###", "#t#", "#M#", "###"},
     {2, 1},
     down,
     turnKeysOn,
     0},
    // Turns.
    {"TurnStepsAtOnce",
     {"####", "#  #", "####"},
     {1, 1},
     "R",
     {"####", "#tM#", "####"},
     {1, 2},
     right,
     turnKeysOn,
     0},
    {"TurnIntoWallIsSilentAndKeepsDirection",
     {"####", "# ##", "# ##"},
     {1, 1},
     "R",
     {"####", "#M##", "# ##"},
     {1, 1},
     down,
     delay,
     0},
    {"TurnIntoHiddenWallBeepsAndShowsIt",
     {"####", "# w#", "# ##"},
     {1, 1},
     "R",
     {"####", "#M##", "# ##"},
     {1, 1},
     down,
     delay,
     1},
    {"TurnIntoOtherClosedValueRepairsAndSteps",
     {"####", "# ?#", "####"},
     {1, 1},
     "R",
     {"####", "#tM#", "####"},
     {1, 2},
     right,
     turnKeysOn,
     0},
    {"TurningBackOverTheTrail",
     {"###", "# #", "# #", "# #"},
     {1, 1},
     "vU",
     {"###", "#M#", "#t#", "# #"},
     {1, 1},
     up,
     turnKeysOn,
     0},
    // Pushes: the key of the direction already taken.
    {"PushLeapsTwoOpenCells",
     {"###", "# #", "#c#", "# #", "###"},
     {1, 1},
     "D",
     {"###", "#t#", "#c#", "#M#", "###"},
     {3, 1},
     down,
     turnKeysOn,
     0},
    {"PushOverHiddenPassageKeepsItHidden",
     {"###", "# #", "#h#", "# #", "###"},
     {1, 1},
     "D",
     {"###", "#t#", "#h#", "#M#", "###"},
     {3, 1},
     down,
     turnKeysOn,
     0},
    {"PushAgainstAWallTwoAheadShowsItAndTurnsBack",
     {"###", "# #", "# #", "#w#"},
     {1, 1},
     "D",
     {"###", "#t#", "#M#", "###"},
     {2, 1},
     up,
     turnKeysOn,
     1},
    {"PushRepairsAHighValueTwoAheadThenLeaps",
     {"###", "# #", "# #", "#?#"},
     {1, 1},
     "D",
     {"###", "#t#", "# #", "#M#"},
     {3, 1},
     down,
     turnKeysOn,
     0},
    {"PushIntoAWallAheadBouncesLikeTheCycle",
     {"###", "# #", "#w#"},
     {1, 1},
     "D",
     {"###", "#M#", "###"},
     {1, 1},
     up,
     turnKeysOn,
     1},
    {"PushRepairsAClosedValueAheadWithoutMoving",
     {"###", "# #", "#?#"},
     {1, 1},
     "D",
     {"###", "#M#", "# #"},
     {1, 1},
     down,
     turnKeysOn,
     0},
    {"JumpOverAPit",
     {"###", "# #", "#o#", "# #", "###"},
     {1, 1},
     "D",
     {"###", "#t#", "#o#", "#M#", "###"},
     {3, 1},
     down,
     turnKeysOn,
     0},
    {"JumpRepairsAHighValueBeyondThePit",
     {"###", "# #", "#o#", "#?#"},
     {1, 1},
     "D",
     {"###", "#t#", "#o#", "#M#"},
     {3, 1},
     down,
     turnKeysOn,
     0},
};

class MarkerMove : public testing::TestWithParam<MoveCase> {};

TEST_P(MarkerMove, ChangesTheBoardAndTheMarker) {
    const MoveCase& c = GetParam();
    DrawnBoard board(c.board);
    RecordingDevices devices;
    MarkerState marker(board, devices);
    marker.place(board.cellAt(c.start.row, c.start.column));
    marker.draw();

    HandlerStep last = playMoves(marker, c.moves);

    EXPECT_EQ(board.rows(), c.boardAfter);
    EXPECT_EQ(marker.position(), board.cellAt(c.positionAfter.row, c.positionAfter.column));
    // The heading is checked apart from the board, since the drawn 'M' doesn't show which way the
    // marker faces.
    EXPECT_EQ(marker.direction(), stepOf(c.directionAfter, board.rowLength()));
    EXPECT_EQ(last, c.lastStep);
    EXPECT_EQ(devices.count("beep"), c.beeps);
    // Neither count can be negative, so a sum of 0 means that no scene of either kind was played.
    EXPECT_EQ(devices.count("arrival") + devices.count("pit fall"), 0)
        << "the scenes belong to the end of the run";
}

// GoogleTest builds the test names from these strings, so a case name must be unique in its table
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MarkerMove, testing::ValuesIn(moveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A move that ends the run: the marker's cell is left as Trail and the run says how it ended.
struct EndingCase {
    const char* name;
    std::vector<std::string> board;
    std::string moves;
    // Holds no 'M': the cell the marker stood on ends as 't', even where it was crumbling floor,
    // which an ordinary step would turn into 'o'.
    std::vector<std::string> boardAfter;
    RunOutcome outcome;
    // The cell the fall is reported for, which needn't be the nearest pit. With a wall beyond the
    // first pit it is that first pit, {2, 1}; with a second pit beyond, it is the far one, {3, 1}.
    // Goal cases leave it empty and it isn't read for them.
    Cell pit;  // for a fall
    int beeps;
};

// The test list names a case by its name, not by its bytes.
void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case starts at {1, 1}, heading down. In ComingBackOntoACrumbledFloorIsAFall, "v" steps to
// row 2 and turns the 'c' behind it into 'o', then "U" turns back onto that new pit, so the fall
// is at {1, 1} and row 2 is left as 't'.
const EndingCase endingCases[] = {
    {"StepIntoPit",
     {"###", "# #", "#o#"},
     "v",
     {"###", "#t#", "#o#"},
     RunOutcome::didNotFinish,
     {2, 1},
     0},
    {"StepOntoGoal",
     {"###", "# #", "#G#"},
     "v",
     {"###", "#t#", "#G#"},
     RunOutcome::finished,
     {},
     0},
    {"FallFromCrumblingFloorLeavesTrail",
     {"###", "#c#", "#o#"},
     "v",
     {"###", "#t#", "#o#"},
     RunOutcome::didNotFinish,
     {2, 1},
     0},
    {"ComingBackOntoACrumbledFloorIsAFall",
     {"###", "#c#", "# #", "# #"},
     "vU",
     {"###", "#o#", "#t#", "# #"},
     RunOutcome::didNotFinish,
     {1, 1},
     0},
    {"TurnIntoPit",
     {"####", "# o#", "####"},
     "R",
     {"####", "#to#", "####"},
     RunOutcome::didNotFinish,
     {1, 2},
     0},
    {"TurnOntoGoal",
     {"####", "# G#", "####"},
     "R",
     {"####", "#tG#", "####"},
     RunOutcome::finished,
     {},
     0},
    {"PushWithPitTwoAhead",
     {"###", "# #", "#c#", "#o#"},
     "D",
     {"###", "#t#", "#c#", "#o#"},
     RunOutcome::didNotFinish,
     {3, 1},
     0},
    {"PushWithGoalTwoAhead",
     {"###", "# #", "# #", "#G#"},
     "D",
     {"###", "#t#", "# #", "#G#"},
     RunOutcome::finished,
     {},
     0},
    {"PushWithGoalAhead",
     {"###", "# #", "#G#"},
     "D",
     {"###", "#t#", "#G#"},
     RunOutcome::finished,
     {},
     0},
    {"JumpWithWallBeyondShowsItAndFalls",
     {"###", "# #", "#o#", "#w#"},
     "D",
     {"###", "#t#", "#o#", "###"},
     RunOutcome::didNotFinish,
     {2, 1},
     1},
    {"JumpWithPitBeyond",
     {"###", "# #", "#o#", "#o#"},
     "D",
     {"###", "#t#", "#o#", "#o#"},
     RunOutcome::didNotFinish,
     {3, 1},
     0},
    {"JumpWithGoalBeyond",
     {"###", "# #", "#o#", "#G#"},
     "D",
     {"###", "#t#", "#o#", "#G#"},
     RunOutcome::finished,
     {},
     0},
};

class MarkerEnding : public testing::TestWithParam<EndingCase> {};

// Looks at the last on or off entry of each key, so a key may be switched many times as long as it
// ends off. A key the log doesn't mention leaves last empty and counts as a failure.
bool allKeysEndOff(const std::vector<std::string>& log) {
    for (const char* key : {"U", "L", "R", "D"}) {
        std::string last;
        for (const auto& entry : log) {
            if (entry == std::string("on ") + key || entry == std::string("off ") + key) {
                last = entry;
            }
        }
        if (last != std::string("off ") + key) {
            return false;
        }
    }
    return true;
}

// The run's outcome is only seen through run(), so each case is played as a run whose moves
// come at the first counts.
TEST_P(MarkerEnding, EndsTheRunWithItsScene) {
    const EndingCase& c = GetParam();
    DrawnBoard board(c.board);
    RecordingDevices devices;
    MarkerState marker(board, devices);
    marker.place(board.cellAt(1, 1));
    marker.draw();
    // The number of counts that have gone by when the next move is due. For "D" the key comes in
    // count 1; for "vU" the look ahead uses up counts 1 and 2, so the key comes in count 3.
    int count = 0;
    std::size_t keyMoves = 0;
    for (char move : c.moves) {
        if (move == 'v') {
            count += 2;  // both halves of a delay pass undisturbed, then the look ahead
        } else {
            keyMoves++;
            // The callback runs later, inside run(), when the loop variable is gone, so move is
            // captured by value. The marker outlives the run and is captured by reference. The
            // step returned here is the key handler's answer.
            devices.pressDuringCount[++count] = [&marker, move] {
                return playMoves(marker, std::string(1, move));
            };
        }
    }
    // A row with more than one key move stops here, before the run starts.
    ASSERT_LE(keyMoves, 1u);

    RunOutcome outcome = marker.run(900);

    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(board.rows(), c.boardAfter);
    EXPECT_EQ(devices.count("beep"), c.beeps);
    if (c.outcome == RunOutcome::finished) {
        // Checking the last entry also proves that nothing, not even a key switch, is logged after
        // the scene.
        EXPECT_EQ(devices.log.back(), "arrival");
    } else {
        EXPECT_EQ(devices.log.back(),
                  "pit fall " + std::to_string(board.cellAt(c.pit.row, c.pit.column)));
    }
    EXPECT_TRUE(allKeysEndOff(devices.log));
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkerEnding, testing::ValuesIn(endingCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Log = std::vector<std::string>;
const Log keysOn = {"on U", "on L", "on R", "on D", "flush"};
const Log keysOff = {"off U", "off L", "off R", "off D"};
// The two counts add up to the 900 handed to run(), with the tone stopped in between.
const Log delayOf900 = {"count 400", "stop tone", "count 500"};

Log joined(std::initializer_list<Log> parts) {
    Log all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// From row 1 the first look ahead steps to row 2 and the second meets the goal in row 3, which
// makes two full delays. The keys are turned on again for the second step without being turned off
// first; the off entries come once, before the scene.
TEST(MarkerRun, EachStepTurnsTheKeysOnAndCountsTheDelayWithTheToneStopAt400) {
    DrawnBoard board({"###", "# #", "# #", "#G#"});
    RecordingDevices devices;
    MarkerState marker(board, devices);
    marker.place(board.cellAt(1, 1));
    marker.draw();

    EXPECT_EQ(marker.run(900), RunOutcome::finished);

    EXPECT_EQ(devices.log, joined({keysOn, delayOf900, keysOn, delayOf900, keysOff, {"arrival"}}));
}

TEST(MarkerRun, AHandledKeyStartsTheCountAgainFromZero) {
    // The cell below the start is open, so without the key the marker would go down; the goal is
    // reached only by turning right.
    DrawnBoard board({"#####", "#  G#", "# ###"});
    RecordingDevices devices;
    MarkerState marker(board, devices);
    marker.place(board.cellAt(1, 1));
    marker.draw();
    // Counts are numbered from 1, so this is the second one, "count 500", which is logged before
    // the key's own entries.
    devices.pressDuringCount[2] = [&] { return marker.onCursorKey(Heading::right); };

    EXPECT_EQ(marker.run(900), RunOutcome::finished);

    // Right in the second half of the first delay; then a full delay and the goal ahead.
    EXPECT_EQ(devices.log, joined({keysOn,
                                   {"count 400", "stop tone", "count 500"},
                                   keysOff,
                                   {"flush"},
                                   keysOn,
                                   delayOf900,
                                   keysOff,
                                   {"arrival"}}));
}

// The wall on the right blocks the turn, so the marker still heads down and falls into the pit
// below. The interrupted count isn't followed by "stop tone": a whole delay of 400 and 500 comes
// after it. The keys come back without R, and no full set of on entries follows before the look
// ahead.
TEST(MarkerRun, ABlockedTurnGoesOnCountingWithOnlyTheBlockedKeyOff) {
    DrawnBoard board({"####", "# ##", "#o##"});
    RecordingDevices devices;
    MarkerState marker(board, devices);
    marker.place(board.cellAt(1, 1));
    marker.draw();
    devices.pressDuringCount[1] = [&] { return marker.onCursorKey(Heading::right); };

    EXPECT_EQ(marker.run(900), RunOutcome::didNotFinish);

    EXPECT_EQ(devices.log, joined({keysOn,
                                   {"count 400"},
                                   keysOff,
                                   {"flush", "on U", "on L", "on D"},
                                   delayOf900,
                                   keysOff,
                                   {"pit fall " + std::to_string(board.cellAt(2, 1))}}));
}

}  // namespace
}  // namespace orvanel::test
