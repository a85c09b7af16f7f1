/*
 * Draws or removes a small star through one shared routine that writes a middle cell and its four
 * neighbours, so erasing covers exactly the cells drawn.
 */
#include "game/stars.h"

#include <string_view>

#include "console/text_screen.h"

namespace orvanel {

namespace {

constexpr std::string_view centre = "*";
constexpr std::string_view verticalLine = "\xB3";
constexpr std::string_view horizontalLine = "\xC4";
constexpr std::string_view blank = " ";

// The star needs a cell on every side: at row 5, column 10 it reaches from row 4 to 6 and from
// column 9 to 11.
void writeStar(TextScreen& screen, int row, int column, std::string_view middle,
               std::string_view vertical, std::string_view horizontal) {
    screen.printAt(row, column, {middle});
    screen.printAt(row - 1, column, {vertical});
    screen.printAt(row + 1, column, {vertical});
    screen.printAt(row, column - 1, {horizontal});
    screen.printAt(row, column + 1, {horizontal});
}

}  // namespace

void drawStar(TextScreen& screen, int row, int column) {
    writeStar(screen, row, column, centre, verticalLine, horizontalLine);
}

void eraseStar(TextScreen& screen, int row, int column) {
    writeStar(screen, row, column, blank, blank, blank);
}

}  // namespace orvanel
