// The launcher's start: the title screen, the title animation, the frame, the resume paths, the
// display refusal and missing files.
#include <gtest/gtest.h>

#include <cerrno>

#include "console/pass_length.h"
#include "tests/launcher/launcher_harness.h"

namespace orvanel::test {
namespace {

// Runs the launcher on a simulated machine and judges it from outside: by its screen, its speaker
// log, the simulated clock and the dossier it leaves. A test first prepares the files, the display
// and the keys, then calls run, whose Ending tells whether the launcher is waiting for keys, has
// ended or has started the game. What the screen shows only for a while is gone by then, so onWait
// callbacks catch it during the run and keep it in locals that the assertions read afterwards. The
// callbacks must therefore be set before run.
constexpr std::string_view playerCountLine = "     How many players this session?     ";
constexpr std::uint8_t shadedBlock = 178;
constexpr std::uint8_t animationAttribute = 42;
// From the title screen: one player at speed 5, points, full sound, maze 3.
const LauncherAnswers onePlayerOnMaze3 = LauncherAnswers()
                                             .spacebar()
                                             .playerCount(1)
                                             .markerSpeed(5)
                                             .scoringMethod(scoring::countPoints)
                                             .fullSound(true)
                                             .mazeNumber(3);

// The divisor is a whole number, so a frequency does not survive exactly; the tests pass the
// expected hertz through the same two truncating divisions before comparing. For 890 Hz the
// divisor is 1193180 / 890 = 1340, and 1193180 / 1340 gives 890 again. The divisor must not be 0.
int toneFrequency(std::uint16_t divisor) {
    return static_cast<int>(1193180 / divisor);
}

TEST(LauncherStart, TitleScreenShowsTheSerialNumberAndWaitsForTheSpacebar) {
    LauncherHarness harness;
    // Enter and two letters, with no blank among them: none of these may leave the title screen.
    harness.type("\rqy");
    ASSERT_EQ(harness.run(), Ending::waitingForKeys);
    // The comparison is of 24 characters, 14 for the label with its blank, which leaves exactly 10
    // for the serial number.
    EXPECT_EQ(harness.textAt(20, 25, 24), "Serial Number " ORVANEL_SERIAL_NUMBER);
    EXPECT_NE(harness.textAt(22, 1, 80).find("Press the Spacebar"), std::string::npos);
    EXPECT_TRUE(harness.machine.speakerLog().empty()) << "the animation began without a blank";
}

TEST(LauncherStart, FreshStartLeavesExactlyTheFrameAndAsksForPlayers) {
    LauncherHarness harness;
    harness.type(" ");
    ASSERT_EQ(harness.run(), Ending::waitingForKeys);
    for (int row = 1; row <= 25; ++row) {
        // Each row is built in full, blanks included, so anything left over from the title or the
        // animation fails the comparison. Index 19 is screen column 20.
        std::string expected(80, ' ');
        if (row == 7 || row == 17) {
            // The edge covers indexes 19 to 60, columns 20 to 61; the corners then overwrite its
            // two ends.
            expected.replace(19, 42, std::string(42, '\xcd'));
            expected[19] = row == 7 ? '\xc9' : '\xc8';
            expected[60] = row == 7 ? '\xbb' : '\xbc';
        } else if (row > 7 && row < 17) {
            expected[19] = expected[60] = '\xba';
        }
        if (row == 10) {
            // The text fills the 40 columns between the sides, indexes 20 to 59, and leaves the
            // side characters at 19 and 60 alone.
            expected.replace(20, 40, playerCountLine);
        } else if (row == 11) {
            // This line is one character shorter than the inside of the frame. Replacing 39
            // characters by 39 keeps the row at 80, and index 59 stays blank.
            expected.replace(20, 39, "     (Type a number from 1 to 8.)      ");
        }
        EXPECT_EQ(harness.textAt(row, 1, 80), expected) << "row " << row;
        for (int column = 1; column <= 80; ++column) {
            // The text comparison cannot see attributes; a blank that kept the animation's
            // attribute would only show here.
            ASSERT_EQ(harness.machine.attribute(row, column), 7) << row << "," << column;
        }
    }
    const auto& display = harness.machine.display();
    EXPECT_EQ(display.cursorRow, 14);
    EXPECT_EQ(display.cursorColumn, 40);
    EXPECT_TRUE(display.cursorVisible);
}

TEST(LauncherStart, TitleAnimationDrawsEveryPairWithItsMelodyAndSweep) {
    LauncherHarness harness;
    harness.type(" ");
    // The last frame of the animation: the picture as it stands just before the frame clears it.
    DisplayState lastFrame;
    int brightBlocks = 0;
    // Counts the cells that carry both the block and its attribute at each wait, since the
    // finished picture is gone when the run ends.
    harness.machine.onWait([&](sim::SimMachine& machine) {
        int blocks = 0;
        for (int at = 0; at < DisplayState::cellBytes; at += 2) {
            blocks += machine.display().cells[at] == shadedBlock &&
                      machine.display().cells[at + 1] == animationAttribute;
        }
        // With >= the latest of equally full pictures is kept. Once the screen is cleared the
        // count falls below the peak, so lastFrame stays as it was.
        if (blocks >= brightBlocks) {
            brightBlocks = blocks;
            lastFrame = machine.display();
        }
    });
    ASSERT_EQ(harness.run(), Ending::waitingForKeys);
    EXPECT_EQ(brightBlocks, 446) << "each of the 446 pairs draws its own cell";

    std::vector<int> frequencies;
    for (const auto& change : harness.machine.speakerLog()) {
        // Log entries without a divisor set no tone and are left out, so the indexes below count
        // tones only.
        if (change.divisor) {
            frequencies.push_back(toneFrequency(*change.divisor));
        }
    }
    // 40 notes, 43 steps of the sweep and one closing tone, 84 in all. This has to be an ASSERT
    // because the loops below index the vector up to these counts.
    ASSERT_EQ(frequencies.size(), 40u + 43u + 1u);
    std::string table = harness.readFile("titles");
    // The casts to unsigned char keep bytes from 128 up from turning negative and spoiling the
    // combined value. Entry 901, the first note, lies in bytes 1800 and 1801.
    auto entry = [&](int e) {  // entries count from 1, two bytes each, low byte first
        return static_cast<unsigned char>(table[2 * (e - 1)]) |
               static_cast<unsigned char>(table[2 * (e - 1) + 1]) << 8;
    };
    // A pair is two offsets into cell memory, first the character's, then the attribute's. Pair
    // 446 uses entries 891 and 892.
    for (int pair = 1; pair <= 446; ++pair) {
        EXPECT_EQ(lastFrame.cells[entry(2 * pair - 1)], shadedBlock) << "pair " << pair;
        EXPECT_EQ(lastFrame.cells[entry(2 * pair)], animationAttribute) << "pair " << pair;
    }
    for (int note = 0; note < 40; ++note) {
        // The table holds notes in hertz while the speaker log holds divisors. An entry of 0 would
        // divide by zero here; the test of the title table demands at least 37.
        int hertz = entry(901 + note);
        EXPECT_EQ(frequencies[note], toneFrequency(static_cast<std::uint16_t>(1193180 / hertz)));
    }
    // The sweep rises by 20 Hz a step, from 50 at step 0 to 50 + 20 * 42 = 890 at step 42. Its
    // largest divisor, 1193180 / 50 = 23863, fits in 16 bits.
    for (int step = 0; step < 43; ++step) {
        EXPECT_EQ(frequencies[40 + step], toneFrequency(1193180 / (50 + 20 * step)));
    }
    // The closing tone repeats the sweep's last frequency, so the count of 84 above is what shows
    // that it is a tone of its own.
    EXPECT_EQ(frequencies.back(), toneFrequency(1193180 / 890));
}

TEST(LauncherStart, KeysTypedDuringTheAnimationAnswerTheFirstQuestion) {
    LauncherHarness harness;
    harness.machine.pressAt(Instant{0}, " ");
    // The 3 comes one microsecond after the blank, long before any question is on the screen. It
    // must be kept until the player count is asked; the next question on the screen proves that it
    // was taken.
    harness.machine.pressAt(std::chrono::microseconds(1), "3");
    ASSERT_EQ(harness.run(), Ending::waitingForKeys);
    EXPECT_EQ(harness.textAt(10, 21, 34), "     Will all players use the same");
}

TEST(LauncherStart, StopRequestRewritesTheDossierAndSaysGoodBye) {
    LauncherHarness harness;
    DossierBuilder dossier;
    dossier.returnRequest(request::stopPlaying)
        .playerCount(3)
        .markerSpeeds({4, 5, 6, 7, 8, 9, 1, 2})
        .scoringMethod(scoring::timeRuns)
        .mazeNumber(47)
        .fullSound(false)
        .highScore(1, 5, 4500, "AB");
    harness.writeDossier(dossier);
    std::string dossierAtFirstWait;
    bool goodByeInFrame = false;
    harness.machine.onWait([&](sim::SimMachine& machine) {
        // Only the first wait counts: the request must already be cleared in the file by then, not
        // merely by the end of the program.
        if (dossierAtFirstWait.empty()) {
            dossierAtFirstWait = harness.dossierFirstLine();
        }
        // rowText takes the first and last column, 37 to 44 for eight characters, whereas textAt
        // takes the first column and a length.
        if (machine.rowText(12, 37, 44) == "Good-Bye") {
            goodByeInFrame = machine.character(7, 20) == 201 && machine.character(17, 61) == 188 &&
                             machine.rowText(2, 1, 80) == std::string(80, ' ');
        }
    });
    ASSERT_EQ(harness.run(), Ending::programEnded);
    // This changes the builder after its bytes went to the folder, so the expected file differs
    // from the one written only in the request. Players, speeds, maze and scores must come through
    // unchanged.
    const std::string expected = dossier.returnRequest(request::none).bytes();
    EXPECT_EQ(dossierAtFirstWait, dossierLinesOf(expected).front());
    EXPECT_TRUE(goodByeInFrame);
    EXPECT_EQ(harness.readFile("dossier"), expected);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(harness.textAt(row, 1, 80), std::string(80, ' '));
    }
}

TEST(LauncherStart, RequestNeitherProgramWritesOpensTheMenu) {
    LauncherHarness harness;
    DossierBuilder dossier;
    // 5 stands for a request without a meaning of its own: the menu opens, and the file is still
    // rewritten with the request cleared.
    dossier.returnRequest(5).mazeNumber(7);
    harness.writeDossier(dossier);
    ASSERT_EQ(harness.run(), Ending::waitingForKeys);
    EXPECT_EQ(harness.textAt(8, 21, 40), "           Do you want to:              ");
    EXPECT_EQ(harness.textAt(10, 21, 40), "      (1) Change Mazes?                 ");
    EXPECT_EQ(harness.textAt(11, 21, 40), "      (2) Change all game options?      ");
    EXPECT_EQ(harness.textAt(12, 21, 40), "      (3) Stop playing?                 ");
    EXPECT_EQ(harness.textAt(14, 21, 40), "          (Type 1, 2 or 3.)             ");
    EXPECT_EQ(harness.readFile("dossier"), dossier.returnRequest(request::none).bytes());
    // The frame from its sides: 5 vertical steps and 20 edge steps of 120 passes.
    EXPECT_EQ(harness.machine.now(), 25 * 120 * passLength);
}

TEST(LauncherStart, ColourDisplayIsRefusedAndNothingIsWritten) {
    LauncherHarness harness;
    harness.machine.setMonochrome(false);
    const std::string dossier = harness.readFile("dossier");
    std::vector<std::string> narrowRows;
    harness.machine.onWait([&](sim::SimMachine& machine) {
        const DisplayState& display = machine.display();
        // The empty check keeps the first picture at 40 columns, as later waits would append the
        // same rows again.
        if (display.width == 40 && narrowRows.empty()) {
            // At 40 columns a row takes 80 bytes of cell memory.
            for (int row = 12; row <= 15; ++row) {
                std::string text;
                for (int column = 1; column <= 40; ++column) {
                    text.push_back(
                        static_cast<char>(display.cells[80 * (row - 1) + 2 * (column - 1)]));
                }
                narrowRows.push_back(text);
            }
        }
    });
    ASSERT_EQ(harness.run(), Ending::programEnded);
    ASSERT_EQ(narrowRows.size(), 4u);
    EXPECT_EQ(narrowRows[0], "Sorry.  This game was designed and      ");
    EXPECT_EQ(narrowRows[1], "programmed for the Arvex Monochrome     ");
    EXPECT_EQ(narrowRows[2], "Display.  It cannot be run using a      ");
    EXPECT_EQ(narrowRows[3], "Color/Graphics Monitor.                 ");
    // A lower bound only: the refusal stays up for at least 160000 passes before the display goes
    // back to 80 columns.
    EXPECT_GE(harness.machine.now(), 5 * 32000 * passLength);
    EXPECT_EQ(harness.machine.display().width, 80);
    EXPECT_EQ(harness.textAt(12, 1, 80), std::string(80, ' '));
    EXPECT_EQ(harness.readFile("dossier"), dossier);
}

TEST(LauncherStart, MissingDossierShowsTheDiskMessageThenTheDialogs) {
    LauncherHarness harness;
    harness.removeFile("dossier");
    bool messageShown = false;
    harness.machine.onWait([&](sim::SimMachine& machine) {
        // The flag is latched, because later waits find the message gone and would set it back to
        // false.
        messageShown =
            messageShown || machine.rowText(10, 9, 69) ==
                                "An error has been detected in the Maze Communications System.";
    });
    // These answers hold a single blank at their start. The disk message takes it, and the dialogs
    // follow without a title screen.
    harness.type(onePlayerOnMaze3);
    ASSERT_EQ(harness.run(), Ending::gameStarted);
    EXPECT_TRUE(messageShown);
    // The defaults stand for what could not be read.
    EXPECT_EQ(harness.readFile("dossier"), DossierBuilder().mazeNumber(3).bytes());
}

// A read the disk breaks off is no empty dossier: after the message the launcher starts again
// from the dossier, and the hand-off saves the scores it holds, not the defaults.
TEST(LauncherStart, ADossierReadThatFailsIsReadAgainAfterTheMessage) {
    for (int errnoValue : {EIO, EMFILE, ENFILE, EACCES}) {
        LauncherHarness harness;
        // Maze 3 is also what the typed answers choose, so the saved file must equal this one byte
        // for byte. The score of 4500 is what a save from defaults would lose.
        const std::string dossier = DossierBuilder().mazeNumber(3).highScore(1, 1, 4500).bytes();
        harness.writeFile("dossier", dossier);
        harness.machine.failOpens("dossier", errnoValue, 1);
        bool messageShown = false;
        harness.machine.onWait([&](sim::SimMachine& machine) {
            messageShown =
                messageShown || machine.rowText(10, 9, 69) ==
                                    "An error has been detected in the Maze Communications System.";
        });
        // the message, the title, the questions, and the Hall of Fame that shows the score read
        harness.type(LauncherAnswers().spacebar().typed(onePlayerOnMaze3.keys()).spacebar());
        ASSERT_EQ(harness.run(), Ending::gameStarted) << errnoValue;
        EXPECT_TRUE(messageShown) << errnoValue;
        EXPECT_EQ(harness.readFile("dossier"), dossier) << errnoValue;
    }
}

TEST(LauncherStart, DossierThatCannotBeWrittenAtTheHandOffAsksTheOptionsAgain) {
    // A folder in the dossier's place can be neither read nor replaced: each time the disk
    // message, and after the Spacebar the frame and the questions again.
    LauncherHarness harness;
    harness.removeFile("dossier");
    harness.makeFolder("dossier");
    int questions = 0;
    int messages = 0;
    bool asking = false;
    bool telling = false;
    harness.machine.onWait([&](sim::SimMachine& machine) {
        bool shown = machine.rowText(10, 21, 60) == playerCountLine;
        // Counts the moments the question appears, not the waits during which it stands: a waiting
        // launcher calls back many times for one question.
        questions += shown && !asking;
        asking = shown;
        bool message = machine.rowText(10, 9, 69) ==
                       "An error has been detected in the Maze Communications System.";
        messages += message && !telling;
        telling = message;
    });
    // The blank that opens the answers settles the failed read; the added one settles the failed
    // write and brings the questions back, where the keys run out.
    harness.type(LauncherAnswers(onePlayerOnMaze3).spacebar());
    ASSERT_EQ(harness.run(), Ending::waitingForKeys);
    EXPECT_EQ(messages, 2) << "once for the failed read, again for the failed write";
    EXPECT_EQ(questions, 2);
    // The game must not be started when the dossier it would read could not be saved.
    EXPECT_TRUE(harness.machine.programStarts().empty());
    EXPECT_TRUE(harness.errorTuneSounded());
}

TEST(LauncherStart, MissingTitleFileSkipsTheRestOfTheIntroduction) {
    // A missing picture is a diskette error, answered by the message and the Spacebar; a missing
    // table reads as zeros, whose first tone is refused without a message.
    for (auto [file, message] : {std::pair{"logo.BAS", true}, {"titles", false}}) {
        LauncherHarness harness;
        harness.removeFile(file);
        bool messageShown = false;
        harness.machine.onWait([&](sim::SimMachine& machine) {
            messageShown =
                messageShown || machine.rowText(16, 9, 69) ==
                                    "When you have done this, press the Spacebar to continue play.";
        });
        // One blank serves both cases: it answers the disk message when the picture is missing,
        // and starts the animation when the table is.
        harness.type(" ");
        ASSERT_EQ(harness.run(), Ending::waitingForKeys) << file;
        EXPECT_EQ(messageShown, message) << file;
        EXPECT_EQ(harness.textAt(10, 21, 40), playerCountLine) << file;
        EXPECT_EQ(harness.machine.character(7, 20), 201) << file;
        // The whole frame after the Spacebar: the spark, 20 steps of 240 and 25 of 120 passes.
        EXPECT_EQ(harness.machine.now(),
                  std::chrono::hours(1) + (12000 + 20 * 240 + 25 * 120) * passLength)
            << file;
    }
}

}  // namespace
}  // namespace orvanel::test
