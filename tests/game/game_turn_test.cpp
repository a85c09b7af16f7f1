// Whole turns of the game on the simulated machine: start, run, result, and the passes.
#include <gtest/gtest.h>

#include "console/numbers.h"
#include "game/run_scoring.h"
#include "tests/game/game_scenario.h"

namespace orvanel::test {
namespace {

// Attribute of the marker's cell; found at row 2, column 2, just below the entrance, it means that
// a run has begun.
constexpr std::uint8_t markerValue = 42;

class RunToGoal : public testing::TestWithParam<const char*> {};

// With full sound the fanfare plays at the goal; the time is taken before it either way.
TEST_P(RunToGoal, IsTimedAndScored) {
    GameScenario scenario;
    scenario.dossier.fullSound = GetParam();
    unbeatableHighScores(scenario.dossier);
    scenario.dossier.markerSpeed(1) = 9;
    std::string startClock;
    std::string finishClock;
    std::string message;
    // The route runs down column 2 to row 24, right along that row to column 79 and down to the
    // goal in row 25, so three keys are enough.
    scenario.when(entranceBlinking(), {keys::down});
    scenario.when(markerAt(24, 2), {keys::right});
    scenario.when(markerAt(24, 79), {keys::down});
    scenario.watch([&](sim::SimMachine& m) {
        // The clock is read at the first wait where the entrance has turned to wall and again at
        // the first where the goal has changed, so the test times the run from the screen alone.
        if (startClock.empty() && m.attribute(1, 2) == cell::Wall) {
            startClock = clockText(m);
        }
        if (finishClock.empty() && m.attribute(25, 79) == 138) {
            finishClock = clockText(m);
            EXPECT_EQ(m.character(25, 79), 15) << "the goal shows the sun";
        }
        if (message.empty() && m.rowText(24, 2, 8) == " Player") {
            message = m.rowText(24, 2, 37);
            EXPECT_EQ(m.rowText(23, 1, 40), "\xC9" + std::string(38, '\xCD') + "\xBB");
        }
    });

    ScenarioEnd end = scenario.run();

    ASSERT_TRUE(end.outOfScript) << "the next turn waits at the entrance";
    ASSERT_FALSE(end.stuck);
    ASSERT_FALSE(finishClock.empty());
    // At speed 9 a run of 10 seconds gives 9 * (2000 - 25) = 17775 points. The number stands
    // right-aligned in a field of 11, and with 17 characters before it and 8 after it the message
    // fills columns 2 to 37.
    double points = floorValue(9 * (2000 - 2.5 * elapsedSeconds(startClock, finishClock)));
    std::string field = std::to_string(static_cast<long>(points));
    EXPECT_EQ(message,
              " Player 1 scores " + std::string(11 - field.size(), ' ') + field + " points.");
    // The message is gone and the maze is back for the next turn, trail undone.
    EXPECT_TRUE(entranceBlinking()(scenario.machine));
    EXPECT_EQ(scenario.machine.attribute(3, 2), cell::Passage);
    EXPECT_EQ(scenario.machine.attribute(25, 79), cell::Goal);
    int fanfareLowNotes = 0;
    for (const auto& change : scenario.machine.speakerLog()) {
        // The comparison adds 1 for each change to that tone. One playing of the fanfare has four,
        // and without full sound there must be none.
        fanfareLowNotes += change.divisor == 1193180 / 131;
    }
    EXPECT_EQ(fanfareLowNotes, std::string(GetParam()) == "y" ? 4 : 0);
}

INSTANTIATE_TEST_SUITE_P(FullSoundOrNot, RunToGoal, testing::Values("y", "n"),
                         [](const auto& info) {
                             return std::string(info.param) == "y" ? "FullSound" : "NoSound";
                         });

// A terminal's keypad with Num Lock on sends plain digits: 2 starts the run, 6 and 2 steer it.
TEST(GameTurn, TheKeypadsDigitsSteerARun) {
    GameScenario scenario;
    unbeatableHighScores(scenario.dossier);
    scenario.dossier.markerSpeed(1) = 9;
    bool arrived = false;
    scenario.when(entranceBlinking(), {keys::typed('2')});
    scenario.when(markerAt(24, 2), {keys::typed('6')});
    scenario.when(markerAt(24, 79), {keys::typed('2')});
    // Kept once true, because the goal has its own attribute back when the next turn waits.
    scenario.watch([&](sim::SimMachine& m) { arrived = arrived || m.attribute(25, 79) == 138; });

    ScenarioEnd end = scenario.run();

    ASSERT_FALSE(end.stuck);
    EXPECT_TRUE(arrived) << "the digits turned the marker right and down to the goal";
}

TEST(GameTurn, TimeRunsShowTheTimeOfAFinishedRun) {
    GameScenario scenario;
    scenario.dossier.scoringMethod = scoring::timeRuns;
    std::string startClock;
    std::string finishClock;
    std::string message;
    scenario.when(entranceBlinking(), {keys::down});
    scenario.when(markerAt(24, 2), {keys::right});
    scenario.when(markerAt(24, 79), {keys::down});
    scenario.watch([&](sim::SimMachine& m) {
        if (startClock.empty() && m.attribute(1, 2) == cell::Wall) {
            startClock = clockText(m);
        }
        if (finishClock.empty() && m.attribute(25, 79) == 138) {
            finishClock = clockText(m);
        }
        if (message.empty() && m.character(23, 1) == 0xC9) {
            message = m.rowText(24, 2, 39);
        }
    });

    scenario.run();

    ASSERT_FALSE(finishClock.empty());
    // The box is 38 characters wide inside, and the words and the full stop take 24 of them, which
    // leaves 14 for the time.
    EXPECT_EQ(message,
              "  Time for Player 1 is " + timeText(elapsedSeconds(startClock, finishClock)) + ".");
}

TEST(GameTurn, AFallEndsTheRunAndTheResultBoxRestoresTheBoard) {
    GameScenario scenario;
    scenario.mazes[1] = shortFallMaze();
    unbeatableHighScores(scenario.dossier);
    std::vector<std::uint8_t> pitCharacters;
    std::vector<std::uint8_t> boardUnderBox;
    std::string message;
    scenario.when(entranceBlinking(), {keys::typed('2')});
    scenario.watch([&](sim::SimMachine& m) {
        // The mask leaves out the blink bit 0x80 and the bright bit 0x08, so a cell is dark when
        // its other foreground and background colour bits are all zero: 0x08 counts as dark, 0x07
        // does not.
        bool dark = (m.attribute(5, 2) & 0x77) == 0;
        std::uint8_t pit = dark ? 0 : m.character(5, 2);
        // Adds a value only when it differs from the last, so the expected list does not depend on
        // how many waits each picture lasts. Dark is entered as 0.
        if (pitCharacters.empty() || pitCharacters.back() != pit) {
            pitCharacters.push_back(pit);
        }
        if (message.empty() && m.rowText(24, 2, 8) == " Player") {
            message = m.rowText(24, 2, 37);
        }
    });

    ScenarioEnd end = scenario.run();

    ASSERT_TRUE(end.outOfScript);
    ASSERT_FALSE(end.stuck);
    // Dark, then block, square and dot while it falls, then dark again.
    EXPECT_EQ(pitCharacters, (std::vector<std::uint8_t>{0, 178, 254, 249, 0}));
    EXPECT_EQ(message, " Player 1 scores          15 points.");  // 3 trail cells, speed 5
    for (const auto& change : scenario.machine.speakerLog()) {
        EXPECT_FALSE(change.divisor) << "no full sound and no bounce: nothing but tone stops";
    }
}

TEST(GameTurn, ReadyWaitStartsOnlyOnTheDownArrowOrTwo) {
    GameScenario scenario;
    scenario.mazes[1] = shortFallMaze();
    using std::chrono::seconds;
    // The wrong keys come one virtual second before the down arrow, so a start on any of them
    // would be seen at 1 second and not at 2.
    scenario.machine.pressAt(seconds(1), keys::enter);
    scenario.machine.pressAt(seconds(1), keys::typed('a'));
    scenario.machine.pressAt(seconds(1), keys::up);
    scenario.machine.pressAt(seconds(1), keys::left);
    scenario.machine.pressAt(seconds(1), keys::right);
    scenario.machine.pressAt(seconds(2), keys::down);
    Instant started = Instant::max();
    scenario.watch([&](sim::SimMachine& m) {
        if (started == Instant::max() && m.attribute(2, 2) == markerValue) {
            started = m.now();
        }
    });

    scenario.run();

    // Exact equality holds because time is virtual: the marker is drawn at the very instant of the
    // key.
    EXPECT_EQ(started, seconds(2));
}

TEST(GameTurn, TwoPlayersSeeTheResultsTableAfterThePass) {
    GameScenario scenario;
    scenario.mazes[1] = shortFallMaze();
    unbeatableHighScores(scenario.dossier);
    scenario.dossier.playerCount = 2;
    // Different speeds tell the rows apart: three trail cells give player 1 3 * 5 = 15 points and
    // player 2 3 * 7 = 21.
    scenario.dossier.markerSpeed(2) = 7;
    std::vector<std::string> table;
    scenario.when(entranceBlinking(), {keys::down});
    scenario.when(entranceBlinking(), {keys::down});
    scenario.when(shows(20, 28, "Press Spacebar when you"), {keys::typed('x')});
    scenario.when(shows(20, 28, "Press Spacebar when you"), {keys::space});
    scenario.watch([&](sim::SimMachine& m) {
        // Waits for the last line of the prompt, so rows 8 to 17 are read only once the text below
        // the table is complete.
        if (table.empty() && m.rowText(21, 29, 50) == "want play to continue.") {
            for (int row = 8; row <= 17; ++row) {
                table.push_back(m.rowText(row, 26, 53));
            }
        }
    });

    ScenarioEnd end = scenario.run();

    ASSERT_TRUE(end.outOfScript);
    const std::string side = "\xBA" + std::string(26, ' ') + "\xBA";
    auto line = [](const std::string& inside) {
        return "\xBA" + inside + std::string(26 - inside.size(), ' ') + "\xBA";
    };
    EXPECT_EQ(table, (std::vector<std::string>{
                         "\xC9" + std::string(26, '\xCD') + "\xBB",
                         side,
                         line("          POINTS"),
                         line("            FOR"),
                         line("          MAZE 1"),
                         side,
                         line("    Player 1:       15"),
                         line("    Player 2:       21"),
                         side,
                         "\xC8" + std::string(26, '\xCD') + "\xBC",
                     }));
    // After the Spacebar the next pass begins with the first player on a fresh board.
    EXPECT_TRUE(entranceBlinking()(scenario.machine));
    EXPECT_EQ(scenario.machine.attribute(3, 2), cell::Passage);
}

TEST(GameTurn, EightPlayersUnderTimeRunsFillTheTallestTable) {
    GameScenario scenario;
    scenario.mazes[1] = shortFallMaze();
    scenario.dossier.playerCount = 8;
    scenario.dossier.scoringMethod = scoring::timeRuns;
    std::vector<std::string> table;
    for (int player = 1; player <= 8; ++player) {
        scenario.when(entranceBlinking(), {keys::down});
    }
    scenario.watch([&](sim::SimMachine& m) {
        // With eight players the table takes rows 5 to 20 and its prompt rows 23 and 24; with two
        // it was rows 8 to 17 and rows 20 and 21. The height is the number of players plus 8.
        if (table.empty() && m.rowText(24, 29, 50) == "want play to continue.") {
            for (int row = 5; row <= 23; ++row) {
                table.push_back(m.rowText(row, 26, 53));
            }
        }
    });

    scenario.run();

    // Stops the test here if the table was not seen, since the checks below index into it.
    ASSERT_EQ(table.size(), 19u);
    EXPECT_EQ(table[0], "\xC9" + std::string(26, '\xCD') + "\xBB");
    EXPECT_EQ(table[2], "\xBA          " + std::string(" TIMES") + std::string(10, ' ') + "\xBA");
    for (int player = 1; player <= 8; ++player) {
        std::string line = "Player " + std::to_string(player) + ": Did Not Finish";
        // Player 1 is at index 6, which is row 11, and player 8 at index 13, row 18. A text of 24
        // characters gets one blank before and one after it to fill the 26 between the borders.
        EXPECT_EQ(table[5 + player], "\xBA " + line + std::string(25 - line.size(), ' ') + "\xBA");
    }
    EXPECT_EQ(table[15], "\xC8" + std::string(26, '\xCD') + "\xBC");
    EXPECT_EQ(table[18], "  Press Spacebar when you   ");
}

TEST(GameTurn, WithoutScoringTheTurnsFollowEachOtherWithoutMessageOrTable) {
    GameScenario scenario;
    scenario.mazes[1] = shortFallMaze();
    scenario.dossier.playerCount = 2;
    scenario.dossier.scoringMethod = scoring::keepNoScore;
    int readyWaits = 0;
    bool messageOrTable = false;
    for (int turn = 0; turn < 3; ++turn) {
        scenario.when(entranceBlinking(), {keys::down});
    }
    scenario.watch([&](sim::SimMachine& m) {
        // Looks for both corners: row 23, column 1 for the message box and row 8, column 26 for
        // the table of two players.
        messageOrTable |= m.character(23, 1) == 0xC9 || m.rowText(8, 26, 26) == "\xC9";
        // The marker below a still blinking entrance is a run already begun, so it is not counted.
        // There is no test for a change here, so each turn must wait at the entrance just once to
        // reach 4.
        if (entranceBlinking()(m) && m.attribute(2, 2) != markerValue) {
            ++readyWaits;
        }
    });

    ScenarioEnd end = scenario.run();

    ASSERT_TRUE(end.outOfScript);
    EXPECT_FALSE(messageOrTable);
    EXPECT_EQ(readyWaits, 4) << "three runs, then the fourth turn waits";
}

TEST(GameTurn, TimeRunsShowTheTimeOrThatThePlayerDidNotFinish) {
    GameScenario scenario;
    scenario.mazes[1] = shortFallMaze();
    scenario.dossier.scoringMethod = scoring::timeRuns;
    std::string message;
    scenario.when(entranceBlinking(), {keys::down});
    scenario.watch([&](sim::SimMachine& m) {
        if (message.empty() && m.character(23, 1) == 0xC9) {
            message = m.rowText(24, 2, 39);
        }
    });

    scenario.run();

    EXPECT_EQ(message, "       Player 1 did not finish.       ");
}

TEST(GameTurn, FullSoundPlaysTheFallSweepsAndALowToneAfterThem) {
    GameScenario scenario;
    scenario.mazes[1] = shortFallMaze();
    scenario.dossier.fullSound = "y";
    scenario.dossier.scoringMethod = scoring::keepNoScore;
    scenario.when(entranceBlinking(), {keys::down});

    scenario.run();

    std::vector<std::uint16_t> divisors;
    for (const auto& change : scenario.machine.speakerLog()) {
        // Drops the stops and repeats of the same tone, so a tone held or restarted counts once.
        if (change.divisor && (divisors.empty() || divisors.back() != *change.divisor)) {
            divisors.push_back(*change.divisor);
        }
    }
    // Three sweeps of 17 tones and the low one make 52. Index 17 opens the second sweep, 50 closes
    // the third and 51 is the low tone.
    ASSERT_EQ(divisors.size(), 3u * 17 + 1);
    EXPECT_EQ(divisors.front(), 1193180 / 400);
    EXPECT_EQ(divisors[17], 1193180 / 350);
    EXPECT_EQ(divisors[50], 1193180 / 252);
    EXPECT_EQ(divisors.back(), 1193180 / 100);
}

}  // namespace
}  // namespace orvanel::test
