/*
 * Drives a text screen on the simulated machine and checks the resulting cells, attributes, cursor
 * and beeps. The screen is 25 rows of 80 cells, each cell a character byte followed by an
 * attribute byte, 4000 bytes in all. Tests write through the screen and read back either through
 * it or from the machine's display, which shows that the two agree. Rows and columns count from 1,
 * offsets from 0.
 */
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "console/tone_output.h"
#include "tests/console/run_error_code.h"

namespace orvanel {
namespace {

class TextScreenTest : public ::testing::Test {
  protected:
    // Fills rows 1 to 25 with the letters A to Y, so scrolling shows which row went where.
    void letterRows() {
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                // Poking moves no cursor, so even the last cell of row 25 can be filled without
                // scrolling.
                screen.pokeByte(cellOffset(row, column), 'A' + row - 1);
            }
        }
    }
    // Both end columns are included, so 1 to 11 gives eleven characters.
    std::string row(int r, int first = 1, int last = 80) { return machine.rowText(r, first, last); }
    void expectCursor(int row, int column) {
        EXPECT_EQ(screen.cursorRow(), row);
        EXPECT_EQ(screen.cursorColumn(), column);
    }

    // The order matters: the tones use the machine, and the screen uses both.
    sim::SimMachine machine;
    ToneOutput tones{machine};
    TextScreen screen{machine, tones};
};

TEST_F(TextScreenTest, StartsClearedInAttributeSevenWithTheCursorHiddenAtTheTopLeft) {
    for (int offset = 0; offset < 4000; offset += 2) {
        ASSERT_EQ(machine.display().cells[offset], ' ');
        ASSERT_EQ(machine.display().cells[offset + 1], 7);
    }
    expectCursor(1, 1);
    EXPECT_FALSE(machine.display().cursorVisible);
    EXPECT_EQ(machine.display().width, 80);
}

TEST_F(TextScreenTest, BytesWrittenDirectlyAreOnViewAndPrintedTextReadsBack) {
    // A row takes 160 bytes, so 160 is the character at row 2, column 1, and 161 its attribute.
    screen.pokeByte(161, 128);
    EXPECT_EQ(machine.attribute(2, 1), 128);
    EXPECT_EQ(screen.peekByte(161), 128);
    screen.setColor(15);
    screen.printAt(3, 5, {"Hi"});
    EXPECT_EQ(screen.peekByte(cellOffset(3, 5)), 'H');
    EXPECT_EQ(screen.peekByte(cellOffset(3, 6) + 1), 15);
    // The nearest offsets outside the valid range of 0 to 3999.
    for (int offset : {-1, 4000}) {
        EXPECT_EQ(runErrorCode([&] { screen.peekByte(offset); }), errorCode::illegalFunctionCall);
        EXPECT_EQ(runErrorCode([&] { screen.pokeByte(offset, 0); }),
                  errorCode::illegalFunctionCall);
    }
    EXPECT_EQ(runErrorCode([&] { screen.pokeByte(0, 256); }), errorCode::illegalFunctionCall);
}

TEST_F(TextScreenTest, ColourGivesTheAttributeAndClearingUsesIt) {
    struct Case {
        int foreground;
        std::optional<int> background;
        int attribute;
    };
    // The attribute is the foreground's low four bits, plus 16 times the background, plus 128 when
    // the foreground is 16 or more: 29 is 16 + 13, giving 13 + 128 = 141. An omitted background
    // keeps its last value, so the order of the cases counts: the last one gives 7 + 7 * 16 = 119
    // only because 7 was set before it.
    for (const Case& c : {Case{7, 0, 7}, Case{15, {}, 15}, Case{1, {}, 1}, Case{29, {}, 141},
                          Case{0, 7, 112}, Case{16, 7, 240}, Case{7, {}, 119}}) {
        screen.setColor(c.foreground, c.background);
        EXPECT_EQ(screen.currentAttribute(), c.attribute) << c.foreground;
    }
    screen.setColor(15, 0);
    screen.setCursor(9, 9, 1);
    // Clearing moves the cursor home and fills with the current attribute, but leaves the cursor
    // visible.
    screen.clear();
    for (int offset = 0; offset < 4000; offset += 2) {
        ASSERT_EQ(screen.peekByte(offset), ' ');
        ASSERT_EQ(screen.peekByte(offset + 1), 15);
    }
    expectCursor(1, 1);
    EXPECT_TRUE(screen.cursorVisible());
}

TEST_F(TextScreenTest, CursorArgumentsKeepTheirValueWhenOmittedAndAreRangeChecked) {
    screen.setCursor(25, 80, 1);
    expectCursor(25, 80);
    // The omitted row stays 25, and the cursor stays visible because its argument is omitted too.
    screen.setCursor(std::nullopt, 3);
    expectCursor(25, 3);
    EXPECT_TRUE(machine.display().cursorVisible);
    screen.setCursor(std::nullopt, std::nullopt, 0);
    EXPECT_FALSE(machine.display().cursorVisible);
    struct Case {
        int row, column;
    };
    for (const Case& c : {Case{0, 1}, Case{26, 1}, Case{1, 0}, Case{1, 81}}) {
        EXPECT_EQ(runErrorCode([&] { screen.setCursor(c.row, c.column); }),
                  errorCode::illegalFunctionCall);
    }
    expectCursor(25, 3);
    // Row 5 alone would be valid; both arguments must be checked before either is stored.
    EXPECT_EQ(runErrorCode([&] { screen.setCursor(5, 99); }), errorCode::illegalFunctionCall);
    expectCursor(25, 3);  // nothing moves when one argument is bad
}

TEST_F(TextScreenTest, AnEightyCharacterTextFromRowTwentyFourScrollsAndLeavesTheCursorBelow) {
    letterRows();
    screen.locate(24, 1);
    // The 80th character fills row 24, and the wrap after it scrolls rows 1 to 24 up by one. The
    // stars end in row 23, the B row moves to the top, and row 25 stays where it is.
    screen.print({std::string(80, '*')});
    EXPECT_EQ(row(23), std::string(80, '*'));
    EXPECT_EQ(row(1), std::string(80, 'B'));
    EXPECT_EQ(row(24), std::string(80, ' '));
    EXPECT_EQ(row(25), std::string(80, 'Y'));
    expectCursor(24, 1);
    screen.locate(10, 1);
    screen.print({std::string(80, '-')}, LineEnd::yes);  // the wrap and then the line end
    expectCursor(12, 1);
}

TEST_F(TextScreenTest, ALineEndOnRowTwentyFiveScrollsRowsOneToTwentyFourOnly) {
    letterRows();
    screen.setColor(15);
    screen.locate(25, 1);
    screen.print({"end"}, LineEnd::yes);
    // Only the first three cells of row 25 change. The line end scrolls the rows above it, so X
    // moves from row 24 to 23 and the cursor goes to the blank row 24.
    EXPECT_EQ(row(25), "end" + std::string(77, 'Y'));
    EXPECT_EQ(row(23), std::string(80, 'X'));
    EXPECT_EQ(row(24), std::string(80, ' '));
    EXPECT_EQ(machine.attribute(24, 1), 15);  // the new row is in the current attribute
    expectCursor(24, 1);
}

TEST_F(TextScreenTest, ControlCharactersMoveTheCursorOrBeep) {
    struct Case {
        int row, column;
        const char* text;
        int endRow, endColumn;
    };
    // Carriage return and line feed each start a new row. Moving right stops at column 80, while
    // moving left goes back to the end of the row above, except at the top left. Tab stops lie 8
    // columns apart, at 1, 9, 17 and so on; from 75 the next would be 81, so the cursor goes to
    // the next row.
    for (const Case& c : {
             Case{3, 5, "\r", 4, 1},
             Case{3, 5, "\n", 4, 1},
             Case{3, 5, "\x1c", 3, 6},
             Case{3, 80, "\x1c", 3, 80},
             Case{3, 5, "\x1d", 3, 4},
             Case{3, 1, "\x1d", 2, 80},
             Case{1, 1, "\x1d", 1, 1},
             Case{3, 1, "\t", 3, 9},
             Case{3, 8, "\t", 3, 9},
             Case{3, 9, "\t", 3, 17},
             Case{3, 75, "\t", 4, 1},
             Case{3, 80, "x", 4, 1},
         }) {
        screen.locate(c.row, c.column);
        screen.print({c.text});
        EXPECT_EQ(screen.cursorRow(), c.endRow)
            << c.row << "," << c.column << " " << int(c.text[0]);
        EXPECT_EQ(screen.cursorColumn(), c.endColumn)
            << c.row << "," << c.column << " " << int(c.text[0]);
    }
    screen.clear();
    // The two moves right skip columns 2 and 3, so b lands in column 4; the tab goes from 5 to 9,
    // and byte 1 prints as a character in column 10. The literal is split so that b is not read as
    // a hex digit of the escape.
    screen.print(
        {"a\x1c\x1c"
         "b\t|\x01"});
    EXPECT_EQ(row(1, 1, 11), "a  b    |\x01 ");
    machine.clearSpeakerLog();
    screen.locate(5, 5);
    screen.print({"\a"});
    expectCursor(5, 5);
    EXPECT_EQ(screen.peekByte(cellOffset(5, 5)), ' ');
    ASSERT_FALSE(machine.speakerLog().empty());
    // Integer division gives 1491, the divisor for 800 Hz.
    EXPECT_EQ(machine.speakerLog().front().divisor, 1193180 / 800);
}

TEST_F(TextScreenTest, FormFeedClearsTheScreen) {
    // The text before the form feed is wiped; X is printed after the cursor went home.
    screen.printAt(10, 10, {"text\x0cX"});
    EXPECT_EQ(row(10, 10, 13), "    ");
    EXPECT_EQ(row(1, 1, 2), "X ");
    expectCursor(1, 2);
}

TEST_F(TextScreenTest, NumbersAreFollowedByABlankAndMoveToTheNextRowWhenTheyDoNotFit) {
    const std::int16_t minusThree = -3;
    // A number starts with a blank or a minus sign and ends with a blank, which gives two blanks
    // between -3 and 2.5 but one between 0 and -3. The char prints as a character, not as the
    // number 219.
    screen.print({0, minusThree, 2.5f, 45360.0, static_cast<char>(219)});
    EXPECT_EQ(row(1, 1, 19), " 0 -3  2.5  45360 \xdb");
    screen.locate(2, 76);
    screen.print({12345});  // " 12345 " needs seven columns, five are left
    EXPECT_EQ(row(2, 76, 80), "     ");
    EXPECT_EQ(row(3, 1, 7), " 12345 ");
    screen.locate(4, 74);
    screen.print({12345});  // fits exactly, and the blank in the last column wraps
    EXPECT_EQ(row(4, 74, 80), " 12345 ");
    expectCursor(5, 1);
    screen.locate(6, 78);
    screen.print({"Maze"});  // a text simply wraps
    EXPECT_EQ(row(6, 78, 80), "Maz");
    EXPECT_EQ(row(7, 1, 1), "e");
}

TEST_F(TextScreenTest, FormattedFieldsAlignRightAndGrowWithAPercentSign) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    // The value is rounded to a whole number and right-aligned, with the minus sign taking a
    // column. One that doesn't fit is printed in full after a percent sign: -1234 needs five
    // columns and has three. A result of zero shows no sign, as for -0.4. Text around the field is
    // printed as it stands.
    for (const Case& c : {
             Case{"########", 45360, "   45360"},
             Case{"########", 0, "       0"},
             Case{"########", 123456789, "%123456789"},
             Case{"####", -12, " -12"},
             Case{"###", -1234, "%-1234"},
             Case{"##", 2.5, " 3"},
             Case{"##", -0.4, " 0"},
             Case{" Player 3 scores ######## points.", 45360, " Player 3 scores    45360 points."},
             Case{"[#]", 7, "[7]"},
         }) {
        screen.clear();
        screen.printFormatted(c.format, c.value);
        EXPECT_EQ(row(1, 1, static_cast<int>(std::string(c.text).size())), c.text) << c.format;
        // The cursor just after the text shows that nothing more was printed.
        EXPECT_EQ(screen.cursorColumn(), static_cast<int>(std::string(c.text).size()) + 1);
    }
    screen.clear();
    screen.printFormatted("##", 5, LineEnd::yes);
    expectCursor(2, 1);
    // A format without a field has no place for the value.
    EXPECT_EQ(runErrorCode([&] { screen.printFormatted("none", 1); }),
              errorCode::illegalFunctionCall);
}

TEST_F(TextScreenTest, WidthIsFortyOrEightyAndTheMonochromeScreenKeepsItsEighty) {
    screen.printAt(5, 5, {"keep"});
    // On the monochrome screen 40 is accepted but changes nothing: no clearing, and the cursor
    // stays after the text.
    screen.setWidth(40);
    EXPECT_EQ(machine.display().width, 80);
    EXPECT_EQ(row(5, 5, 8), "keep");
    expectCursor(5, 9);
    for (int columns : {0, 39, 81}) {
        EXPECT_EQ(runErrorCode([&] { screen.setWidth(columns); }), errorCode::illegalFunctionCall);
    }
}

TEST(TextScreenColour, FortyColumnsHoldFortyCellsARow) {
    sim::SimMachine machine;
    // Set before the screen is built, which is why this test makes its own objects instead of
    // using the fixture.
    machine.setMonochrome(false);
    ToneOutput tones{machine};
    TextScreen screen{machine, tones};
    EXPECT_FALSE(screen.isMonochrome());
    screen.selectTextMode();
    screen.printAt(5, 5, {"gone"});
    screen.setWidth(40);
    EXPECT_EQ(machine.display().width, 40);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    // The old place of the text's first letter, counted in rows of 80; its blank shows that the
    // change of width cleared the screen.
    EXPECT_EQ(machine.display().cells[2 * (4 * 80 + 4)], ' ');
    EXPECT_EQ(runErrorCode([&] { screen.locate(1, 41); }), errorCode::illegalFunctionCall);
    screen.locate(1, 40);
    screen.print({"ab"});
    EXPECT_EQ(machine.display().cells[2 * 39], 'a');
    EXPECT_EQ(machine.display().cells[2 * 40], 'b');  // row 2 starts 40 cells on
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 2);
}

}  // namespace
}  // namespace orvanel
