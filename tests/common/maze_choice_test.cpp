/*
 * Drives the dialog that asks for a new maze with scripted keys, then checks its result, the maze
 * number left in the dossier, the screen and the speaker log. A valid entry stores the maze, shows
 * that level's Hall of Fame if there is one, and ends with the transport announcement. A refused
 * entry sounds a tune and asks again, while Esc returns to the menu with the maze unchanged.
 */
#include "common/maze_choice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "common/dossier.h"
#include "console/key_codes.h"
#include "console/text_screen.h"
#include "tests/common/console_scene.h"

namespace orvanel {
namespace {

using std::chrono::seconds;

constexpr KeyPress upArrow{0, scanCode::up};
const std::string holdTight = "Hold tight!  You are being transported to Maze";

class MazeChoiceTest : public ::testing::Test, public ConsoleScene {
  protected:
    MazeChoiceTest() { dossier.mazeNumber = 12; }

    // Runs the dialog until it ends, or until it waits for a key no script presses.
    std::optional<MazeChoice> choose() {
        // When the script runs dry the machine throws, which becomes an empty result here. A test
        // that expects no result therefore sees the screen as it stands while the dialog waits for
        // its next key.
        try {
            return chooseNewMaze(console, dossier);
        } catch (const sim::OutOfScript&) {
            return std::nullopt;
        }
    }
    bool tunePlayed() const { return !machine.speakerLog().empty(); }
    std::string announcement() const {
        // The 46 characters of the sentence start in column 17; the four more take a blank, two
        // digits and the point, so this fits two-digit mazes only.
        return row(12, 17, 16 + static_cast<int>(holdTight.size()) + 4);
    }

    Dossier dossier;
};

TEST_F(MazeChoiceTest, AsksInTheBoxWithTheCurrentMazeAndEchoesTheEntry) {
    type(Instant{0}, "10");
    EXPECT_FALSE(choose());
    EXPECT_EQ(machine.character(6, 20), 201);
    EXPECT_EQ(row(8, 21, 51), "        The current maze is 12.");
    EXPECT_EQ(row(10, 21, 54), "     What maze do you want to run?");
    EXPECT_EQ(row(12, 21, 51), "       (Type a number from 1 to");
    EXPECT_EQ(row(13, 21, 51), "        101, then press Enter.)");
    // The digits stand in columns 40 and 41 after a blank in column 39, and the cursor waits in
    // 42. With nothing typed it waits in column 39.
    EXPECT_EQ(row(15, 39, 42), " 10 ");
    EXPECT_EQ(machine.character(15, 61), 186);
    EXPECT_EQ(console.screen.cursorRow(), 15);
    EXPECT_EQ(console.screen.cursorColumn(), 42);
    EXPECT_TRUE(console.screen.cursorVisible());
}

TEST_F(MazeChoiceTest, BackspaceErasesTheLastCharacterOnScreen) {
    type(Instant{0}, "105\b");
    EXPECT_FALSE(choose());
    EXPECT_EQ(row(15, 39, 43), " 10  ");
    EXPECT_EQ(console.screen.cursorColumn(), 42);
    EXPECT_TRUE(console.screen.cursorVisible());
}

TEST_F(MazeChoiceTest, EntriesFromOneTo101AreTaken) {
    struct Case {
        const char* what;
        std::string keys;
        int maze;
    };
    const Case cases[] = {
        {"101 and Enter", "101\r", 101},
        {"leading zeros", "007\r", 7},
        {"a fourth key completes three", "101z", 101},
        {"blanks between digits are skipped", "1 2\r", 12},
        {"Backspace then another digit", "12\b3\r", 13},
        {"Backspace with nothing typed", "\b5\r", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dossier.mazeNumber = 12;
        // The log keeps growing across cases, so without clearing it a tune from an earlier case
        // would count for this one.
        machine.clearSpeakerLog();
        type(machine.now(), c.keys);
        EXPECT_EQ(choose(), MazeChoice::mazeChosen);
        EXPECT_EQ(dossier.mazeNumber, c.maze);
        EXPECT_FALSE(tunePlayed());
        EXPECT_FALSE(machine.keysPending());  // the fourth key was taken, not left over
    }
}

TEST_F(MazeChoiceTest, ExtendedKeysAreIgnored) {
    type(Instant{0}, "4");
    // Keys typed as one string come keyGap apart; these times put the arrow exactly between the 4
    // and the 2.
    press(Instant{0} + keyGap, upArrow);
    type(Instant{0} + 2 * keyGap, "2\r");
    EXPECT_EQ(choose(), MazeChoice::mazeChosen);
    EXPECT_EQ(dossier.mazeNumber, 42);
}

// Each refusal plays the error tune and asks afresh; Esc afterwards leaves the maze as it was.
TEST_F(MazeChoiceTest, EntriesOutsideTheRangeOrWithABadCharacterAreRefused) {
    struct Case {
        const char* what;
        std::string keys;
    };
    // 102 is the first number past the range. A bad character counts even if Backspace follows it:
    // 1, x, Backspace and Enter must not pass as maze 1.
    const Case cases[] = {
        {"Enter alone", "\r"},
        {"blanks alone", "   \r"},
        {"0", "0\r"},
        {"102", "102\r"},
        {"999", "999\r"},
        {"a letter erased again", "1x\b\r"},
        {"a control key", "1\x01\r"},
        {"a point", "1.5\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        machine.clearSpeakerLog();
        type(machine.now(), c.keys);
        // Ends the dialog that asks again; without this key choose() would run out of script and
        // return no result instead of backToMenu.
        type(machine.now() + seconds(5), "\x1b");
        EXPECT_EQ(choose(), MazeChoice::backToMenu);
        EXPECT_EQ(dossier.mazeNumber, 12);
        EXPECT_TRUE(tunePlayed());
    }
}

TEST_F(MazeChoiceTest, ARefusalDrawsTheDialogAgainWithTheEntryGone) {
    type(Instant{0}, "5x\r");
    EXPECT_FALSE(choose());
    EXPECT_TRUE(tunePlayed());
    EXPECT_EQ(row(15, 39, 42), "    ");
    EXPECT_EQ(row(8, 21, 51), "        The current maze is 12.");
    EXPECT_EQ(console.screen.cursorColumn(), 39);
}

TEST_F(MazeChoiceTest, EscGoesBackToTheMenuAtAnyPoint) {
    // In the last entry Esc is the fourth key, yet it leaves the dialog and does not complete 101
    // as another key would.
    for (std::string keys : {"\x1b", "10\x1b", "101\x1b"}) {
        SCOPED_TRACE(keys);
        type(machine.now(), keys);
        EXPECT_EQ(choose(), MazeChoice::backToMenu);
        EXPECT_EQ(dossier.mazeNumber, 12);
        EXPECT_FALSE(tunePlayed());
    }
}

TEST_F(MazeChoiceTest, AChosenMazeIsAnnouncedWithTheCursorHidden) {
    type(Instant{0}, "47\r");
    EXPECT_EQ(choose(), MazeChoice::mazeChosen);
    EXPECT_EQ(announcement(), holdTight + " 47.");
    EXPECT_EQ(machine.attribute(12, 17), 15);
    EXPECT_EQ(row(15), std::string(80, ' '));
    EXPECT_FALSE(console.screen.cursorVisible());
    EXPECT_EQ(console.screen.currentAttribute(), 7);
}

// With points and a rank-1 score in the new maze's level its Hall of Fame comes first; with time
// runs it never does (the choice then returns without waiting for the Spacebar).
TEST_F(MazeChoiceTest, TheNewLevelsHallOfFameComesBeforeTheAnnouncement) {
    dossier.highScores(1, 5) = 300;
    std::string seenBeforeSpacebar;
    machine.onWait([&](sim::SimMachine& m) {
        // The dialog leaves this cell blank, so the first text caught here is the heading, taken
        // while the Hall of Fame waits for its Spacebar.
        if (seenBeforeSpacebar.empty() && m.character(9, 30) != ' ') {
            seenBeforeSpacebar = m.rowText(9, 30, 49);
        }
    });
    type(Instant{0}, "47\r");
    type(seconds(2), " ");
    EXPECT_EQ(choose(), MazeChoice::mazeChosen);
    EXPECT_EQ(seenBeforeSpacebar, "LEVEL 5 HALL OF FAME");
    EXPECT_EQ(announcement(), holdTight + " 47.");

    dossier.scoringMethod = scoring::timeRuns;
    // Maze 41 is in level 5 too, where the score of 300 still stands, so only the scoring method
    // keeps the Hall of Fame away.
    type(machine.now(), "41\r");
    EXPECT_EQ(choose(), MazeChoice::mazeChosen);
    EXPECT_EQ(dossier.mazeNumber, 41);
}

}  // namespace
}  // namespace orvanel
