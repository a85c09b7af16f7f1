// The option dialogs, the menu, the maze choice and the panel's answer entry.
#include <gtest/gtest.h>

#include "tests/launcher/launcher_harness.h"

namespace orvanel::test {
namespace {

// The first two lines are padded to the full 40 columns of the panel, 21 to 60, so text left over
// from an earlier question makes a comparison fail.
constexpr std::string_view playerCountLine = "     How many players this session?     ";
constexpr std::string_view menuLine = "           Do you want to:              ";
constexpr std::string_view mazeQuestionLine = "     What maze do you want to run?     ";
constexpr std::uint8_t upArrow = 72;

// Types the keys, '~' standing for the up arrow.
void typeWithArrows(LauncherHarness& harness, std::string_view keys) {
    // Both calls below advance the same key clock in the harness, so arrows and plain keys arrive
    // in the order written.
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
    // Later screens replace the question, so every wait is checked and a match is kept once found.
    harness.machine.onWait([&](sim::SimMachine& machine) {
        bothAsked =
            bothAsked || machine.rowText(10, 21, 55) == "     Will both players use the same";
    });
    harness.type(LauncherAnswers()
                     .spacebar()
                     .playerCount(2)
                     .markerSpeeds({5, 7})
                     .scoringMethod(scoring::timeRuns)
                     .fullSound(true)
                     .mazeNumber(12));
    // The last answer leads to the hand-off, so the run ends by starting a program and not by
    // running out of keys.
    ASSERT_EQ(harness.run(), Ending::gameStarted);
    EXPECT_EQ(harness.exit.program, "game");
    EXPECT_TRUE(bothAsked);
    EXPECT_EQ(harness.readFile("dossier"), DossierBuilder::shipped()
                                               .playerCount(2)
                                               .markerSpeeds({5, 7})
                                               .scoringMethod(scoring::timeRuns)
                                               .fullSound(true)
                                               .mazeNumber(12)
                                               .bytes());
    EXPECT_EQ(harness.textAt(12, 17, 50), "Hold tight!  You are being transported to Maze 12.");
    // The corners of the frame, in rows 2 and 24, stand for the whole border: solid blocks in
    // bright white.
    for (auto [row, column] : {std::pair{2, 1}, {2, 80}, {24, 80}, {24, 1}}) {
        EXPECT_EQ(harness.machine.character(row, column), 219);
        EXPECT_EQ(harness.machine.attribute(row, column), 15);
    }
}

TEST(LauncherDialogs, ReturningToChangeNothingKeepsOptionsButSoundAndShowsTheHallOfFame) {
    LauncherHarness harness;
    DossierBuilder dossier;
    // Maze 12 belongs to level 2, so the one score entered here is what brings up that level's
    // hall of fame before the hand-off.
    dossier.returnRequest(request::changeOptions)
        .playerCount(4)
        .markerSpeeds({3, 4, 5, 6})
        .mazeNumber(12)
        .highScore(1, 2, 4500, "ZQ");
    harness.writeDossier(dossier);
    bool hallOfFameShown = false;
    harness.machine.onWait([&](sim::SimMachine& machine) {
        hallOfFameShown = hallOfFameShown || machine.rowText(9, 30, 49) == "LEVEL 2 HALL OF FAME";
    });
    // The sound is the one option answered afresh; the last spacebar is for the hall of fame.
    harness.type(LauncherAnswers()
                     .keepPlayerCount(4)
                     .keepMarkerSpeed()
                     .keepScoringMethod()
                     .fullSound(false)
                     .keepMaze()
                     .spacebar());
    ASSERT_EQ(harness.run(), Ending::gameStarted);
    EXPECT_TRUE(hallOfFameShown);
    EXPECT_EQ(harness.textAt(12, 22, 38), "Hang on!  We are returning to Maze 12.");
    // The file was written before the builder is changed here, so the expectation is the input
    // with the request cleared and the sound turned off.
    EXPECT_EQ(harness.readFile("dossier"),
              dossier.returnRequest(request::none).fullSound(false).bytes());
}

// Four players of speeds 3 to 6, timing runs on maze 30, back to change the options.
DossierBuilder fourPlayersBack() {
    // The four speeds all differ, so a speed stored for the wrong player changes the bytes.
    DossierBuilder dossier;
    dossier.returnRequest(request::changeOptions)
        .playerCount(4)
        .markerSpeeds({3, 4, 5, 6})
        .scoringMethod(scoring::timeRuns)
        .mazeNumber(30);
    return dossier;
}

TEST(LauncherDialogs, FewerPlayersWithOwnSpeedsKeepTheOthersSpeeds) {
    LauncherHarness harness;
    DossierBuilder dossier = fourPlayersBack();
    harness.writeDossier(dossier);
    // Two players with speeds of their own are answered over four stored ones; the third and
    // fourth speeds, 5 and 6, are never asked for.
    harness.type(LauncherAnswers()
                     .changePlayerCount()
                     .playerCount(2)
                     .markerSpeeds({8, 9})
                     .keepScoringMethod()
                     .fullSound(true)
                     .keepMaze());
    ASSERT_EQ(harness.run(), Ending::gameStarted);
    EXPECT_EQ(harness.readFile("dossier"),
              dossier.returnRequest(request::none).playerCount(2).markerSpeeds({8, 9}).bytes());
    EXPECT_EQ(harness.textAt(12, 22, 38), "Hang on!  We are returning to Maze 30.");
}

// The terminal closed in the middle of the option dialogs: the answers given so far reach the
// dossier, with no request, so the next start is a fresh one.
TEST(LauncherDialogs, AHangUpKeepsTheAnswersGivenSoFarForAFreshStart) {
    LauncherHarness harness;
    DossierBuilder dossier = fourPlayersBack();
    harness.writeDossier(dossier);
    harness.type(LauncherAnswers().changePlayerCount().playerCount(2));
    // The keys fall at 1 h and 2 h, so 150 minutes is half an hour after the last one. Without
    // this ending the run would stop as waitingForKeys, with the launcher still at its next
    // question.
    harness.machine.endFromOutsideAt(
        std::chrono::minutes(150));  // after the 2, an hour before the next key
    ASSERT_EQ(harness.run(), Ending::programEnded);
    EXPECT_EQ(harness.exit.exitStatus, sim::SimMachine::endedFromOutsideStatus);
    // The speeds, scoring and maze are as they were; the new player count and the cleared request
    // are the whole difference.
    EXPECT_EQ(harness.readFile("dossier"),
              dossier.returnRequest(request::none).playerCount(2).bytes());
}

TEST(LauncherDialogs, WrongAnswersPlayTheErrorTuneAndAskAgain) {
    struct Case {
        std::string_view keys;  // after the title screen
        std::string_view row10;
    };
    // The first four keys are refused at the player count, so that question stays. In "3x" the 3
    // is accepted and the x is refused by the yes or no question that follows, so row 10 shows
    // that one.
    for (const Case& test :
         {Case{"9", playerCountLine}, Case{"0", playerCountLine}, Case{"\r", playerCountLine},
          Case{"a", playerCountLine}, Case{"3x", "     Will all players use the same"}}) {
        // A new harness for each case, because the speaker log keeps every tone and an earlier
        // case's tune would satisfy the check below.
        LauncherHarness harness;
        harness.type(LauncherAnswers().spacebar());
        harness.type(test.keys);
        // Running out of keys here shows that the launcher is asking again and has neither gone on
        // nor ended.
        ASSERT_EQ(harness.run(), Ending::waitingForKeys) << test.keys;
        EXPECT_TRUE(harness.errorTuneSounded()) << test.keys;
        EXPECT_EQ(harness.textAt(10, 21, int(test.row10.size())), test.row10) << test.keys;
    }
}

TEST(LauncherDialogs, EscLeadsToTheMenuWhenChangingOptionsAndToTheStartOtherwise) {
    struct Case {
        std::int16_t returnRequest;
        LauncherAnswers answers;
        std::string_view row;  // the panel line expected on the row
        int rowNumber;
    };
    // With this request the launcher opens the menu at once, which is why the scripts that use it
    // begin with a menu choice.
    const std::int16_t other = 5;
    const LauncherAnswers fresh = LauncherAnswers().spacebar();
    // The shared beginnings are const, so each case extends a copy and leaves them as they are for
    // the next.
    const LauncherAnswers toTheMaze = LauncherAnswers(fresh).playerCount(1).markerSpeed(5);
    // After Esc a fresh start shows the player count on row 10 without a second spacebar, so it
    // goes back to the first question and not to the title screen. When options are being changed,
    // the menu appears on row 8 instead, however far the dialogs had come.
    for (Case test : {
             Case{request::none, LauncherAnswers(fresh).playerCount(3).esc(), playerCountLine,
                  10},  // a yes question
             Case{request::none, LauncherAnswers(fresh).playerCount(1).esc(), playerCountLine,
                  10},  // a number question
             Case{request::none,
                  LauncherAnswers(toTheMaze)
                      .scoringMethod(scoring::countPoints)
                      .fullSound(true)
                      .typed("4")
                      .esc(),
                  playerCountLine, 10},  // the maze entry, after a digit
             Case{request::changeOptions, LauncherAnswers().esc(), menuLine, 8},
             Case{request::changeOptions, LauncherAnswers().changePlayerCount().esc(), menuLine, 8},
             Case{request::changeOptions,
                  LauncherAnswers()
                      .keepPlayerCount(1)
                      .keepMarkerSpeed()
                      .keepScoringMethod()
                      .fullSound(true)
                      .changeMaze()
                      .typed("1")
                      .esc(),
                  menuLine, 8},
             // the change entry, then back through dispatch
             Case{other, LauncherAnswers().menuChoice(2).esc(), menuLine, 8},
         }) {
        // Refers into this iteration's own copy of the case, which lives until the end of the loop
        // body.
        const std::string& keys = test.answers.keys();
        LauncherHarness harness;
        harness.writeDossier(DossierBuilder().returnRequest(test.returnRequest));
        harness.type(keys);
        ASSERT_EQ(harness.run(), Ending::waitingForKeys) << keys;
        EXPECT_EQ(harness.textAt(test.rowNumber, 21, 40), test.row) << keys;
        // Esc is a way out and not a wrong answer, so it must stay silent.
        EXPECT_FALSE(harness.errorTuneSounded()) << keys;
    }
}

TEST(LauncherDialogs, MazeEntryTakesUpToThreeCharactersWithItsOwnEditing) {
    struct Case {
        std::string_view keys;  // '~' is the up arrow
        int maze;               // 0: refused
    };
    // Backspace takes off the last character ("12", back, "3" gives 13) and does nothing on an
    // empty entry; arrows are ignored. A third character does not end the entry, as "123" can
    // still be cut back to 1, but a further key does: the x after 101. Fractions are cut, not
    // rounded, so 1.5 is maze 1 and 0.6 becomes 0, which is refused like 102 and an empty entry.
    for (const Case& test :
         {Case{"7\r", 7}, Case{"12\b3\r", 13}, Case{"101x", 101}, Case{"102\r", 0},
          Case{"0.6\r", 0}, Case{"1.5\r", 1}, Case{"9.9\r", 9}, Case{"\r", 0}, Case{"1~2~\r", 12},
          Case{"~\b\b7\r", 7}, Case{"45\b\b6\r", 6}, Case{"123\b\b\r", 1}}) {
        LauncherHarness harness;
        DossierBuilder dossier;
        // The stored maze 50 is none of the expected answers, so a pass cannot come from the old
        // value. Timing runs keeps away the hall of fame, which would need a key of its own.
        dossier.returnRequest(5).scoringMethod(scoring::timeRuns).mazeNumber(50);
        harness.writeDossier(dossier);
        harness.type(LauncherAnswers().menuChoice(1));
        typeWithArrows(harness, test.keys);
        Ending ending = harness.run();
        if (test.maze == 0) {
            // A refusal leaves the launcher at the same question with the script used up.
            ASSERT_EQ(ending, Ending::waitingForKeys) << test.keys;
            EXPECT_TRUE(harness.errorTuneSounded()) << test.keys;
            EXPECT_EQ(harness.textAt(10, 21, 39), mazeQuestionLine.substr(0, 39)) << test.keys;
            // The entry field must be blank again, so that the refused characters do not run into
            // the next try.
            EXPECT_EQ(harness.textAt(15, 40, 3), "   ") << test.keys;
        } else {
            ASSERT_EQ(ending, Ending::gameStarted) << test.keys;
            EXPECT_EQ(harness.readFile("dossier"),
                      dossier.returnRequest(request::none).mazeNumber(test.maze).bytes())
                << test.keys;
        }
    }
}

TEST(LauncherDialogs, MazeChoiceShowsTheCurrentMazeOnlyAfterAReturn) {
    LauncherHarness fresh;
    // The answers stop just before the maze, which leaves the question on screen when the keys run
    // out.
    fresh.type(LauncherAnswers()
                   .spacebar()
                   .playerCount(1)
                   .markerSpeed(5)
                   .scoringMethod(scoring::countPoints)
                   .fullSound(true));
    ASSERT_EQ(fresh.run(), Ending::waitingForKeys);
    // The whole panel row must be blank, as there is no earlier maze to name.
    EXPECT_EQ(fresh.textAt(9, 21, 40), std::string(40, ' '));
    EXPECT_EQ(fresh.textAt(10, 21, 34), "     What maze do you want to run?");

    LauncherHarness returning;
    // Menu choice 1 goes straight to the maze question, with the stored maze named on the row
    // above it.
    returning.writeDossier(DossierBuilder().returnRequest(5).mazeNumber(47));
    returning.type(LauncherAnswers().menuChoice(1));
    ASSERT_EQ(returning.run(), Ending::waitingForKeys);
    EXPECT_EQ(returning.textAt(9, 21, 31), "        The current maze is 47.");
}

TEST(LauncherDialogs, HallOfFameComesBeforeTheHandOffOnlyWhenCountingPoints) {
    struct Case {
        std::int16_t scoring;
        int maze;
        bool shown;
    };
    // Level 11 (maze 101) has a score; level 10 (maze 100) has none.
    for (const Case& test :
         {Case{scoring::countPoints, 101, true}, Case{scoring::timeRuns, 101, false},
          Case{scoring::keepNoScore, 101, false}, Case{scoring::countPoints, 100, false}}) {
        LauncherHarness harness;
        // The single score is on the final level, so maze 101 has a table to show and maze 100 has
        // none.
        harness.writeDossier(DossierBuilder()
                                 .returnRequest(5)
                                 .scoringMethod(test.scoring)
                                 .highScore(1, finalLevel, 900));
        bool shown = false;
        harness.machine.onWait([&](sim::SimMachine& machine) {
            // On the final level the heading names the maze, where lower levels have "LEVEL 2" and
            // the like.
            shown = shown || machine.rowText(9, 30, 50) == "MAZE 101 HALL OF FAME";
        });
        // The spacebar is typed in every case. Where no hall of fame appears, the hand-off has
        // ended the run before that key is due.
        harness.type(LauncherAnswers().menuChoice(1).mazeNumber(test.maze).spacebar());
        ASSERT_EQ(harness.run(), Ending::gameStarted) << test.scoring << test.maze;
        EXPECT_EQ(shown, test.shown) << test.scoring << test.maze;
    }
}

TEST(LauncherDialogs, MenuStopShowsGoodByeInTheEmptyFrame) {
    LauncherHarness harness;
    DossierBuilder dossier;
    dossier.returnRequest(5).mazeNumber(7);
    harness.writeDossier(dossier);
    bool goodByeAlone = false;
    // No match is kept here: each wait that shows "Good-Bye" sets the flag anew, so the last such
    // screen decides.
    harness.machine.onWait([&](sim::SimMachine& machine) {
        if (machine.rowText(12, 37, 44) == "Good-Bye") {
            // 16 spaces, 8 letters and 16 spaces fill the 40 columns; row 8, where the menu's
            // first line stood, must be blank too.
            goodByeAlone = machine.rowText(12, 21, 60) ==
                               std::string(16, ' ') + "Good-Bye" + std::string(16, ' ') &&
                           machine.rowText(8, 21, 60) == std::string(40, ' ');
        }
    });
    harness.type(LauncherAnswers().menuChoice(3));
    ASSERT_EQ(harness.run(), Ending::programEnded);
    EXPECT_TRUE(goodByeAlone);
    // Stopping from the menu clears the request and leaves the rest of the dossier alone, maze 7
    // included.
    EXPECT_EQ(harness.readFile("dossier"), dossier.returnRequest(request::none).bytes());
}

}  // namespace
}  // namespace orvanel::test
