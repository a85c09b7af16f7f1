/*
 * Draws the frame as whole text lines: a top edge, two side characters for each row between, and a
 * bottom edge. Everything goes through writeHidden, so the cursor stays hidden throughout.
 */
#include "common/dialog_box.h"

#include <string>

#include "console/text_screen.h"

namespace orvanel {

namespace {
constexpr int topRow = 6;
constexpr int bottomRow = 16;
constexpr int leftColumn = 20;
constexpr int rightColumn = 61;
// Cells strictly between the sides: 61 - 20 - 1 = 40, so corner, edge and corner fill columns 20
// to 61 exactly.
constexpr int innerWidth = rightColumn - leftColumn - 1;

constexpr char doubleVertical = '\xBA';
constexpr char doubleTopRight = '\xBB';
constexpr char doubleBottomRight = '\xBC';
constexpr char doubleBottomLeft = '\xC8';
constexpr char doubleTopLeft = '\xC9';
constexpr char doubleHorizontal = '\xCD';

void writeHidden(TextScreen& screen, int row, int column, std::string_view text) {
    screen.setCursor(row, column, 0);
    screen.print({text});
}
}  // namespace

void drawDialogBox(TextScreen& screen) {
    const std::string edge(innerWidth, doubleHorizontal);
    const std::string side(1, doubleVertical);
    screen.clear();
    writeHidden(screen, topRow, leftColumn, doubleTopLeft + edge + doubleTopRight);
    // Rows 7 to 15 only; the corner rows carry their own ends.
    for (int row = topRow + 1; row < bottomRow; ++row) {
        writeHidden(screen, row, leftColumn, side);
        writeHidden(screen, row, rightColumn, side);
    }
    writeHidden(screen, bottomRow, leftColumn, doubleBottomLeft + edge + doubleBottomRight);
}

}  // namespace orvanel
