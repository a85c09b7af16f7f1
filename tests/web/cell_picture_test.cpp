/*
 * Checks that a picture of the text screen reports just the cells whose look has changed, and that
 * blinking and the cursor follow the time handed in. The fixture holds one display state and one
 * picture. A test alters the state, calls update with a time of its own choosing and inspects the
 * drawings collected, so nothing waits on a real clock. The picture remembers what it drew last,
 * so the order of updates within a test matters.
 */
#include "console/web/cell_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/cell_look.h"

namespace orvanel::web {
namespace {

using std::chrono::milliseconds;

// One call of the drawing callback, kept for inspection. Row and column count from 0 here, while
// put counts them from 1.
struct Drawing {
    int row;
    int column;
    int rowWidth;
    DrawnCell cell;
};

class CellPictureTest : public testing::Test {
  protected:
    std::vector<Drawing> update(Instant now) {
        std::vector<Drawing> drawings;
        picture.update(state, now, [&](int row, int column, int rowWidth, const DrawnCell& cell) {
            drawings.push_back({row, column, rowWidth, cell});
        });
        return drawings;
    }
    void put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
        // A cell takes two bytes, the character and then its attribute, and a row of 80 takes 160.
        // Row 3, column 5 is therefore bytes 328 and 329.
        auto offset = static_cast<std::size_t>(160 * (row - 1) + 2 * (column - 1));
        state.cells[offset] = character;
        state.cells[offset + 1] = attribute;
    }

    DisplayState state;
    CellPicture picture;
};

TEST_F(CellPictureTest, OnlyTheCellsThatChangedAreDrawnAgain) {
    // With nothing drawn before, all 25 rows of 80 count as changed, blank cells included.
    EXPECT_EQ(update(Instant{0}).size(), 2000u);
    EXPECT_TRUE(update(milliseconds(1)).empty());
    put(3, 5, 'A', 0x0F);
    auto drawings = update(milliseconds(2));
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawings[0].row, 2);
    EXPECT_EQ(drawings[0].column, 4);
    EXPECT_EQ(drawings[0].rowWidth, 80);
    EXPECT_EQ(drawings[0].cell.glyph, U'A');
    EXPECT_EQ(drawings[0].cell.ink, brightGreyRgb);
    // The state stays as it was; dropping the remembered picture is enough to have the whole
    // screen drawn again.
    picture.forget();
    EXPECT_EQ(update(milliseconds(3)).size(), 2000u);
}

TEST_F(CellPictureTest, BlinkingIsDoneByTheProgram) {
    update(Instant{0});
    EXPECT_EQ(picture.nextChange(state, milliseconds(5)), std::nullopt);
    put(1, 1, 'X', 0x87);
    auto shown = update(milliseconds(10));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].cell.glyph, U'X');
    // The answer is a moment on the clock, not a wait: asked at 10 ms, it is still 320 and not
    // 310.
    EXPECT_EQ(picture.nextChange(state, milliseconds(10)), milliseconds(320));
    auto hidden = update(milliseconds(330));
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].cell.glyph, U' ');
    // At 400 ms the cell is still in its dark phase, so there is nothing to draw; by 650 ms it is
    // lit again.
    EXPECT_TRUE(update(milliseconds(400)).empty());
    EXPECT_EQ(update(milliseconds(650)).size(), 1u);
}

// The cursor blinks on the same clock, twice as fast, and only while it is visible: a screen
// without it and without blinking cells never wakes the page.
TEST_F(CellPictureTest, TheCursorBlinksOnTheProgramsClock) {
    EXPECT_FALSE(CellPicture::cursorLit(state, milliseconds(5)));
    state.cursorVisible = true;
    EXPECT_TRUE(CellPicture::cursorLit(state, milliseconds(5)));
    EXPECT_FALSE(CellPicture::cursorLit(state, milliseconds(165)));
    EXPECT_TRUE(CellPicture::cursorLit(state, milliseconds(330)));
    EXPECT_EQ(picture.nextChange(state, milliseconds(5)), milliseconds(160));
    put(1, 1, 'X', 0x87);
    // At 170 ms the cursor and the blinking cell both change next at 320, so hiding the cursor
    // below leaves the answer as it is.
    EXPECT_EQ(picture.nextChange(state, milliseconds(170)), milliseconds(320));
    state.cursorVisible = false;
    EXPECT_EQ(picture.nextChange(state, milliseconds(170)), milliseconds(320));
}

TEST_F(CellPictureTest, FortyColumnsAreWideCells) {
    update(Instant{0});
    // The cells keep their bytes, but the width alone makes the picture draw all 25 rows of 40
    // anew.
    state.width = 40;
    auto drawings = update(milliseconds(1));
    ASSERT_EQ(drawings.size(), 1000u);
    EXPECT_EQ(drawings.back().row, 24);
    EXPECT_EQ(drawings.back().column, 39);
    EXPECT_EQ(drawings.back().rowWidth, 40);
}

TEST(DrawnCell, TheLooksOfTheAttributeClasses) {
    struct Case {
        std::uint8_t attribute;
        bool blinkShown;
        DrawnCell drawn;
    };
    // The character is code 1 throughout. In the dark phase of a blink only the glyph turns into a
    // space; the colours stay, so a reverse cell such as 0xF0 remains a grey block.
    const Case cases[] = {
        {0x00, true, {U' ', normalGreyRgb, 0, false}},
        {0x07, true, {U'\u263A', normalGreyRgb, 0, false}},
        {0x0F, true, {U'\u263A', brightGreyRgb, 0, false}},
        {0x01, true, {U'\u263A', normalGreyRgb, 0, true}},
        {0x70, true, {U'\u263A', 0, normalGreyRgb, false}},
        {0x87, false, {U' ', normalGreyRgb, 0, false}},
        {0xF0, false, {U' ', 0, normalGreyRgb, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawnCell(1, c.attribute, c.blinkShown), c.drawn) << int(c.attribute);
    }
}

}  // namespace
}  // namespace orvanel::web
