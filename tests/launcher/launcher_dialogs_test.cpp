// The option dialogs, the menu, the maze choice and the panel's answer entry.
#include <gtest/gtest.h>

#include "tests/launcher/launcher_harness.h"

namespace orvanel::test {
namespace {

constexpr std::string_view playerCountLine = "     How many players this session?     ";
constexpr std::string_view menuLine = "           Do you want to:              ";
constexpr std::string_view mazeQuestionLine = "     What maze do you want to run?     ";
constexpr std::uint8_t upArrow = 72;

// Types the keys, '~' standing for the up arrow.
void typeWithArrows(LauncherHarness& harness, std::string_view keys) {
    for (char key : keys) {
        if (key == '~') {
            harness.typeExtended(upArrow);
        } else {
            harness.type(std::string_view(&key, 1));
        }
    }
}

TEST(LauncherDialogs, FreshStartAsksEveryOptionAndHandsOff) {
    LauncherHarness harness;
    bool bothAsked = false;
    harness.machine.onWait([&](sim::SimMachine& machine) {
        bothAsked =
            bothAsked || machine.rowText(10, 21, 55) == "     Will both players use the same";
    });
    harness.type(" 2n572y12\r");
    ASSERT_EQ(harness.run(), Ending::gameStarted);
    EXPECT_EQ(harness.exit.program, "game");
    EXPECT_TRUE(bothAsked);
    EXPECT_EQ(harness.dossierFirstLine(), "0,2,5,7,5,5,5,5,5,5,2,12,\"y\"");
    EXPECT_EQ(harness.textAt(12, 17, 50), "Hold tight!  You are being transported to Maze 12.");
    for (auto [row, column] : {std::pair{2, 1}, {2, 80}, {24, 80}, {24, 1}}) {
        EXPECT_EQ(harness.machine.character(row, column), 219);
        EXPECT_EQ(harness.machine.attribute(row, column), 15);
    }
}

TEST(LauncherDialogs, ReturningToChangeNothingKeepsOptionsButSoundAndShowsTheHallOfFame) {
    LauncherHarness harness;
    // Rank 1 of level 2 is line 3 of the dossier; its initials line 36.
    harness.writeFile("dossier",
                      dossierText("1,4,3,4,5,6,5,5,5,5,1,12,\"y\"", {{3, "4500"}, {36, "\"ZQ\""}}));
    bool hallOfFameShown = false;
    harness.machine.onWait([&](sim::SimMachine& machine) {
        hallOfFameShown = hallOfFameShown || machine.rowText(9, 30, 49) == "LEVEL 2 HALL OF FAME";
    });
    harness.type("nnnnn ");
    ASSERT_EQ(harness.run(), Ending::gameStarted);
    EXPECT_TRUE(hallOfFameShown);
    EXPECT_EQ(harness.textAt(12, 22, 38), "Hang on!  We are returning to Maze 12.");
    auto lines = harness.dossierLines();
    EXPECT_EQ(lines[0], "0,4,3,4,5,6,5,5,5,5,1,12,\"n\"");
    EXPECT_EQ(lines[2], "4500");
    EXPECT_EQ(lines[35], "\"ZQ\"");
}

TEST(LauncherDialogs, FewerPlayersWithOwnSpeedsKeepTheOthersSpeeds) {
    LauncherHarness harness;
    harness.writeFile("dossier", dossierText("1,4,3,4,5,6,5,5,5,5,2,30,\"y\""));
    harness.type("y2n89nyn");
    ASSERT_EQ(harness.run(), Ending::gameStarted);
    EXPECT_EQ(harness.dossierFirstLine(), "0,2,8,9,5,6,5,5,5,5,2,30,\"y\"");
    EXPECT_EQ(harness.textAt(12, 22, 38), "Hang on!  We are returning to Maze 30.");
}

// The terminal closed in the middle of the option dialogs: the answers given so far reach the
// dossier, with no request, so the next start is a fresh one.
TEST(LauncherDialogs, AHangUpKeepsTheAnswersGivenSoFarForAFreshStart) {
    LauncherHarness harness;
    harness.writeFile("dossier", dossierText("1,4,3,4,5,6,5,5,5,5,2,30,\"y\""));
    harness.type("y2");
    harness.machine.endFromOutsideAt(
        std::chrono::minutes(150));  // after the 2, an hour before the next key
    ASSERT_EQ(harness.run(), Ending::programEnded);
    EXPECT_EQ(harness.exit.exitStatus, sim::SimMachine::endedFromOutsideStatus);
    EXPECT_EQ(harness.dossierFirstLine(), "0,2,3,4,5,6,5,5,5,5,2,30,\"y\"");
}

TEST(LauncherDialogs, WrongAnswersPlayTheErrorTuneAndAskAgain) {
    struct Case {
        std::string_view keys;  // after the title screen
        std::string_view row10;
    };
    for (const Case& test :
         {Case{"9", playerCountLine}, Case{"0", playerCountLine}, Case{"\r", playerCountLine},
          Case{"a", playerCountLine}, Case{"3x", "     Will all players use the same"}}) {
        LauncherHarness harness;
        harness.type(" ");
        harness.type(test.keys);
        ASSERT_EQ(harness.run(), Ending::waitingForKeys) << test.keys;
        EXPECT_TRUE(harness.errorTuneSounded()) << test.keys;
        EXPECT_EQ(harness.textAt(10, 21, int(test.row10.size())), test.row10) << test.keys;
    }
}

TEST(LauncherDialogs, EscLeadsToTheMenuWhenChangingOptionsAndToTheStartOtherwise) {
    struct Case {
        std::string_view dossier;  // first line
        std::string_view keys;
        std::string_view row;  // the panel line expected on the row
        int rowNumber;
    };
    const std::string_view fresh = "0,1,5,5,5,5,5,5,5,5,1,1,\"y\"";
    const std::string_view change = "1,1,5,5,5,5,5,5,5,5,1,1,\"y\"";
    const std::string_view other = "5,1,5,5,5,5,5,5,5,5,1,1,\"y\"";
    for (const Case& test : {
             Case{fresh, " 3\x1b", playerCountLine, 10},      // a yes question
             Case{fresh, " 1\x1b", playerCountLine, 10},      // a number question
             Case{fresh, " 151y4\x1b", playerCountLine, 10},  // the maze entry, after a digit
             Case{change, "\x1b", menuLine, 8}, Case{change, "y\x1b", menuLine, 8},
             Case{change, "nnnyy1\x1b", menuLine, 8},
             Case{other, "2\x1b", menuLine, 8},  // the change entry, then back through dispatch
         }) {
        LauncherHarness harness;
        harness.writeFile("dossier", dossierText(test.dossier));
        harness.type(test.keys);
        ASSERT_EQ(harness.run(), Ending::waitingForKeys) << test.keys;
        EXPECT_EQ(harness.textAt(test.rowNumber, 21, 40), test.row) << test.keys;
        EXPECT_FALSE(harness.errorTuneSounded()) << test.keys;
    }
}

TEST(LauncherDialogs, MazeEntryTakesUpToThreeCharactersWithItsOwnEditing) {
    struct Case {
        std::string_view keys;  // '~' is the up arrow
        int maze;               // 0: refused
    };
    for (const Case& test :
         {Case{"7\r", 7}, Case{"12\b3\r", 13}, Case{"101x", 101}, Case{"102\r", 0},
          Case{"0.6\r", 0}, Case{"1.5\r", 1}, Case{"9.9\r", 9}, Case{"\r", 0}, Case{"1~2~\r", 12},
          Case{"~\b\b7\r", 7}, Case{"45\b\b6\r", 6}, Case{"123\b\b\r", 1}}) {
        LauncherHarness harness;
        harness.writeFile("dossier", dossierText("5,1,5,5,5,5,5,5,5,5,2,50,\"y\""));
        harness.type("1");
        typeWithArrows(harness, test.keys);
        Ending ending = harness.run();
        if (test.maze == 0) {
            ASSERT_EQ(ending, Ending::waitingForKeys) << test.keys;
            EXPECT_TRUE(harness.errorTuneSounded()) << test.keys;
            EXPECT_EQ(harness.textAt(10, 21, 39), mazeQuestionLine.substr(0, 39)) << test.keys;
            EXPECT_EQ(harness.textAt(15, 40, 3), "   ") << test.keys;
        } else {
            ASSERT_EQ(ending, Ending::gameStarted) << test.keys;
            EXPECT_EQ(harness.dossierFirstLine(),
                      "0,1,5,5,5,5,5,5,5,5,2," + std::to_string(test.maze) + ",\"y\"")
                << test.keys;
        }
    }
}

TEST(LauncherDialogs, MazeChoiceShowsTheCurrentMazeOnlyAfterAReturn) {
    LauncherHarness fresh;
    fresh.type(" 151y");
    ASSERT_EQ(fresh.run(), Ending::waitingForKeys);
    EXPECT_EQ(fresh.textAt(9, 21, 40), std::string(40, ' '));
    EXPECT_EQ(fresh.textAt(10, 21, 34), "     What maze do you want to run?");

    LauncherHarness returning;
    returning.writeFile("dossier", dossierText("5,1,5,5,5,5,5,5,5,5,1,47,\"y\""));
    returning.type("1");
    ASSERT_EQ(returning.run(), Ending::waitingForKeys);
    EXPECT_EQ(returning.textAt(9, 21, 31), "        The current maze is 47.");
}

TEST(LauncherDialogs, HallOfFameComesBeforeTheHandOffOnlyWhenCountingPoints) {
    struct Case {
        char scoring;
        std::string_view maze;
        bool shown;
    };
    // Rank 1 of level 11 (maze 101) is line 12; level 10 (maze 100) has no score.
    for (const Case& test : {Case{'1', "101\r", true}, Case{'2', "101\r", false},
                             Case{'3', "101\r", false}, Case{'1', "100\r", false}}) {
        LauncherHarness harness;
        std::string first = "5,1,5,5,5,5,5,5,5,5,?,1,\"y\"";
        first[20] = test.scoring;
        harness.writeFile("dossier", dossierText(first, {{12, "900"}}));
        bool shown = false;
        harness.machine.onWait([&](sim::SimMachine& machine) {
            shown = shown || machine.rowText(9, 30, 50) == "MAZE 101 HALL OF FAME";
        });
        harness.type("1");
        harness.type(test.maze);
        harness.type(" ");
        ASSERT_EQ(harness.run(), Ending::gameStarted) << test.scoring << test.maze;
        EXPECT_EQ(shown, test.shown) << test.scoring << test.maze;
    }
}

TEST(LauncherDialogs, MenuStopShowsGoodByeInTheEmptyFrame) {
    LauncherHarness harness;
    harness.writeFile("dossier", dossierText("5,1,5,5,5,5,5,5,5,5,1,7,\"y\""));
    bool goodByeAlone = false;
    harness.machine.onWait([&](sim::SimMachine& machine) {
        if (machine.rowText(12, 37, 44) == "Good-Bye") {
            goodByeAlone = machine.rowText(12, 21, 60) ==
                               std::string(16, ' ') + "Good-Bye" + std::string(16, ' ') &&
                           machine.rowText(8, 21, 60) == std::string(40, ' ');
        }
    });
    harness.type("3");
    ASSERT_EQ(harness.run(), Ending::programEnded);
    EXPECT_TRUE(goodByeAlone);
    EXPECT_EQ(harness.dossierFirstLine(), "0,1,5,5,5,5,5,5,5,5,1,7,\"y\"");
}

}  // namespace
}  // namespace orvanel::test
