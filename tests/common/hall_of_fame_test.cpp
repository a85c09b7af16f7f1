/*
 * Fills a dossier, shows the Hall of Fame on a scripted console, and reads the text and attributes
 * back from the simulated screen. The maze number in the dossier decides the level shown, so a
 * test has to store its scores under the level that maze belongs to. Whether the screen is due at
 * all is asked of hasHallOfFame, which takes the maze as an argument and is tested without
 * drawing.
 */
#include "common/hall_of_fame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/dossier.h"
#include "console/key_codes.h"
#include "console/text_screen.h"
#include "tests/common/console_scene.h"

namespace orvanel {
namespace {

using std::chrono::seconds;

class HallOfFameTest : public ::testing::Test, public ConsoleScene {
  protected:
    // Shows the Hall of Fame with a Spacebar typed ahead, so it returns at once.
    void show() {
        // Scripted at the machine's present time, not at zero, because some tests call this
        // several times while the clock runs on.
        type(machine.now(), " ");
        showHallOfFame(console, dossier);
    }

    Dossier dossier;
};

TEST_F(HallOfFameTest, LaysOutTheThreeBestOfTheLevelWithTheirInitials) {
    dossier.mazeNumber = 47;
    dossier.highScores(1, 5) = 45360;
    dossier.initials(1, 5) = "JQ";
    dossier.highScores(1, 4) = 999;  // another level's
    console.screen.printAt(2, 2, {"left over"});
    show();
    EXPECT_EQ(row(9, 30, 49), "LEVEL 5 HALL OF FAME");
    EXPECT_EQ(row(12, 30, 35), "Points");
    EXPECT_EQ(row(12, 45, 50), "Player");
    EXPECT_EQ(machine.attribute(12, 30), 1);
    EXPECT_EQ(machine.attribute(12, 50), 1);
    EXPECT_EQ(row(14, 28, 35), "   45360");
    EXPECT_EQ(row(14, 47, 49), "JQ ");
    // Empty places: 0 in the last position of the field, no initials.
    EXPECT_EQ(row(15, 28, 35), "       0");
    EXPECT_EQ(row(16, 28, 35), "       0");
    EXPECT_EQ(row(16, 47, 49), "   ");
    EXPECT_EQ(machine.attribute(14, 35), 7);
    EXPECT_EQ(row(20, 23, 56), "(Press Spacebar to continue play.)");
    EXPECT_EQ(machine.attribute(20, 23), 7);
    EXPECT_EQ(row(2), std::string(80, ' '));
}

TEST_F(HallOfFameTest, TheHeadingNamesTheLevelOrMaze101) {
    struct Case {
        int maze;
        std::string heading;
    };
    // Ten mazes make a level, so 10 still belongs to level 1 and 47 to level 5. The comparison
    // spans 21 columns, the length of the longest headings; a shorter one must be followed by a
    // blank.
    const Case cases[] = {
        {1, "LEVEL 1 HALL OF FAME "},   {10, "LEVEL 1 HALL OF FAME "},
        {11, "LEVEL 2 HALL OF FAME "},  {47, "LEVEL 5 HALL OF FAME "},
        {100, "LEVEL 10 HALL OF FAME"}, {101, "MAZE 101 HALL OF FAME"},
    };
    for (const Case& c : cases) {
        dossier.mazeNumber = static_cast<std::int16_t>(c.maze);
        show();
        EXPECT_EQ(row(9, 30, 50), c.heading) << c.maze;
    }
}

TEST_F(HallOfFameTest, AScoreWiderThanTheFieldGrowsItAndBlankInitialsShowAsStored) {
    dossier.mazeNumber = 101;
    dossier.highScores(1, 11) = 123456789;
    dossier.initials(2, 11) = " \x02";
    show();
    // Nine digits overflow the eight places of columns 28 to 35: a percent sign goes in front and
    // the last digit lands in column 37.
    EXPECT_EQ(row(14, 28, 38), "%123456789 ");
    EXPECT_EQ(machine.character(15, 47), ' ');
    EXPECT_EQ(machine.character(15, 48), 2);
}

// Values from a hand-edited dossier, however long, stay on their own rows: the rows between and
// around them are exactly as they would be without them, and control codes show as glyphs.
TEST_F(HallOfFameTest, LongInitialsAndHugeScoresStayOnTheirRows) {
    dossier.mazeNumber = 5;
    dossier.highScores(1, 1) = 1e308;
    dossier.initials(1, 1) = std::string(255, 'W');
    dossier.highScores(2, 1) = 7;
    dossier.initials(2, 1) = "\r\n\x0c\t" + std::string(100, 'X');
    show();
    std::vector<std::string> shown;
    for (int r = 1; r <= 25; ++r) {
        shown.push_back(row(r));
    }
    Dossier plain;
    plain.mazeNumber = 5;
    plain.highScores(1, 1) = 1;
    plain.highScores(2, 1) = 7;
    dossier = plain;
    show();
    for (int r = 1; r <= 25; ++r) {
        if (r != 14 && r != 15) {
            EXPECT_EQ(shown[r - 1], row(r)) << "row " << r;
        }
    }
    EXPECT_EQ(shown[13].substr(27, 10), "%100000000");
    // Index 13 is row 14 and position 46 is column 47, so 34 of the 255 letters fit up to column
    // 80 and the rest are dropped.
    EXPECT_EQ(shown[13].substr(46), std::string(34, 'W'));
    EXPECT_EQ(shown[14].substr(46, 5), "\r\n\x0c\tX");
    EXPECT_EQ(shown[14].substr(50), std::string(30, 'X'));
}

TEST_F(HallOfFameTest, OnlyTheSpacebarEndsItAndOtherKeysMakeNoSound) {
    type(seconds(1), "\rq\x1b");
    press(seconds(2), KeyPress{0, scanCode::up});
    type(seconds(3), " ");
    // Called directly, since show() would add a Spacebar at time 0 and end the wait before the
    // other keys arrive.
    showHallOfFame(console, dossier);
    EXPECT_EQ(machine.now(), seconds(3));
    EXPECT_TRUE(machine.speakerLog().empty());
}

TEST_F(HallOfFameTest, IsShownOnlyForPointsWithARankOneScoreInTheLevel) {
    dossier.highScores(1, 2) = 10;
    dossier.highScores(2, 3) = 10;
    dossier.highScores(1, 11) = 1;
    struct Case {
        std::int16_t scoring;
        int maze;
        bool shown;
    };
    // The rank 1 score of level 2 serves mazes 11 to 20, so 10 and 21 just outside get none; 21 is
    // in level 3, which has only a rank 2 score. Maze 101 counts as level 11. The last two rows
    // keep maze 11, so only the scoring method can turn the answer to false.
    const Case cases[] = {
        {scoring::countPoints, 11, true},  {scoring::countPoints, 20, true},
        {scoring::countPoints, 10, false}, {scoring::countPoints, 21, false},
        {scoring::countPoints, 101, true}, {scoring::timeRuns, 11, false},
        {scoring::keepNoScore, 11, false},
    };
    for (const Case& c : cases) {
        dossier.scoringMethod = c.scoring;
        EXPECT_EQ(hasHallOfFame(dossier, c.maze), c.shown) << c.scoring << " " << c.maze;
    }
}

}  // namespace
}  // namespace orvanel
