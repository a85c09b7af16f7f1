// The fixed screens of the common services: the hand-over marks, the dialog box and the
// transport message.
#include <gtest/gtest.h>

#include <string>

#include "common/dialog_box.h"
#include "common/hand_over_marks.h"
#include "common/transport_message.h"
#include "console/sim/sim_machine.h"
#include "console/text_screen.h"
#include "console/tone_output.h"

namespace orvanel {
namespace {

class CommonScreensTest : public ::testing::Test {
  protected:
    // Every cell other than those listed keeps a blank in attribute 7.
    int changedCells() {
        int changed = 0;
        // Each cell is two bytes, the character and then its attribute, hence the step of two. A
        // blank in another colour counts as changed too.
        for (int offset = 0; offset < DisplayState::cellBytes; offset += 2) {
            if (machine.display().cells[offset] != ' ' ||
                machine.display().cells[offset + 1] != 7) {
                ++changed;
            }
        }
        return changed;
    }

    // The order of these three matters: members are built as declared, and the tones need the
    // machine, the screen both.
    sim::SimMachine machine;
    ToneOutput tones{machine};
    TextScreen screen{machine, tones};
};

TEST_F(CommonScreensTest, HandOverMarksAreFourBrightBlocksAndTheCursorGoesHome) {
    // Moves the cursor away from home first, so that finding it at 1, 1 afterwards proves the
    // drawing put it there.
    screen.locate(10, 10);
    drawHandOverMarks(screen);
    for (auto [row, column] : {std::pair{2, 1}, {2, 80}, {24, 80}, {24, 1}}) {
        EXPECT_EQ(machine.character(row, column), 219) << row << "," << column;
        EXPECT_EQ(machine.attribute(row, column), 15) << row << "," << column;
    }
    // The four marks were checked one by one above; the count shows that no other cell was
    // touched.
    EXPECT_EQ(changedCells(), 4);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(CommonScreensTest, DialogBoxClearsAndDrawsTheDoubleFrameWithTheCursorHidden) {
    screen.printAt(1, 1, {"left over"});
    screen.showCursor(true);
    drawDialogBox(screen);
    const std::string edge(40, '\xCD');
    EXPECT_EQ(machine.rowText(6, 20, 61), "\xC9" + edge + "\xBB");
    EXPECT_EQ(machine.rowText(16, 20, 61), "\xC8" + edge + "\xBC");
    for (int row = 7; row <= 15; ++row) {
        EXPECT_EQ(machine.character(row, 20), 186) << row;
        EXPECT_EQ(machine.character(row, 61), 186) << row;
        EXPECT_EQ(machine.rowText(row, 21, 60), std::string(40, ' ')) << row;
    }
    // Two edges of 42 cells with their corners and two sides of 9 rows make 102. Had the old text
    // stayed, its eight letters would raise the count to 110.
    EXPECT_EQ(changedCells(), 2 * 42 + 2 * 9);
    EXPECT_FALSE(screen.cursorVisible());
}

TEST_F(CommonScreensTest, DialogBoxTakesTheCurrentColour) {
    screen.setColor(15);
    drawDialogBox(screen);
    EXPECT_EQ(machine.attribute(6, 20), 15);
    EXPECT_EQ(machine.attribute(11, 61), 15);
    EXPECT_EQ(machine.attribute(16, 61), 15);
}

TEST_F(CommonScreensTest, TransportMessageIsBrightOnACleanScreenAndLeavesColourSeven) {
    screen.printAt(3, 3, {"left over"});
    showTransportMessage(screen, 7);
    const std::string message = "Hold tight!  You are being transported to Maze 7.";
    EXPECT_EQ(machine.rowText(12, 17, 16 + static_cast<int>(message.size())), message);
    EXPECT_EQ(machine.attribute(12, 17), 15);
    EXPECT_EQ(machine.attribute(12, 16 + static_cast<int>(message.size())), 15);
    // The message for maze 7 is 49 characters long and fills columns 17 to 65, so column 66 must
    // be blank.
    EXPECT_EQ(machine.character(12, 17 + static_cast<int>(message.size())), ' ');
    EXPECT_EQ(machine.character(3, 3), ' ');
    EXPECT_FALSE(screen.cursorVisible());
    // The bright colour is for the message alone; whatever is printed next starts from colour 7
    // again.
    EXPECT_EQ(screen.currentAttribute(), 7);
}

}  // namespace
}  // namespace orvanel
