/*
 * Shows one run's result over the bottom left of the screen, then puts the covered cells back. The
 * cells go into a local array, the window is written straight to cell memory, the message is
 * printed inside it, and after a counted pause the saved bytes return. Saving has to come before
 * any drawing.
 */
#include "game/result_box.h"

#include <array>
#include <cstdint>

#include "console/console.h"
#include "console/number_text.h"
#include "console/pass_clock.h"
#include "console/text_screen.h"

namespace orvanel {

namespace {

constexpr int marginRow = 22;
constexpr int lastRow = 25;
constexpr int frameLeft = 1;
constexpr int frameRight = 40;
constexpr int marginColumn = 41;
constexpr long messagePause = 8000;

constexpr std::uint8_t topLeft = 201;
constexpr std::uint8_t topRight = 187;
constexpr std::uint8_t bottomLeft = 200;
constexpr std::uint8_t bottomRight = 188;
constexpr std::uint8_t horizontal = 205;
constexpr std::uint8_t vertical = 186;
constexpr std::uint8_t blank = 32;

// Rows 22 to 25 are 25 - 22 + 1 = 4 rows; with 41 columns and two bytes a cell, 328 bytes are
// saved.
constexpr int savedRows = lastRow - marginRow + 1;
constexpr int savedColumns = marginColumn;

// The characters and attributes of rows 22 to 25, columns 1 to 41.
using SavedCells = std::array<std::uint8_t, 2 * savedRows * savedColumns>;

// Stores character then attribute, row by row. restoreCells walks the same loops with the same
// running index, so a change to the order here must be made there too.
SavedCells saveCells(const TextScreen& screen) {
    SavedCells saved{};
    std::size_t next = 0;
    for (int row = marginRow; row <= lastRow; ++row) {
        for (int column = 1; column <= savedColumns; ++column) {
            saved[next++] = screen.peekByte(cellOffset(row, column));
            saved[next++] = screen.peekByte(cellOffset(row, column) + 1);
        }
    }
    return saved;
}

// The attributes are the board's only record of its cells, so a byte put back in the wrong place
// would change the maze itself, not just its look.
void restoreCells(TextScreen& screen, const SavedCells& saved) {
    std::size_t next = 0;
    for (int row = marginRow; row <= lastRow; ++row) {
        for (int column = 1; column <= savedColumns; ++column) {
            screen.pokeByte(cellOffset(row, column), saved[next++]);
            screen.pokeByte(cellOffset(row, column) + 1, saved[next++]);
        }
    }
}

// Leaves the character alone, so the margin needs only its attribute changed.
void darken(TextScreen& screen, int row, int column) {
    screen.pokeByte(cellOffset(row, column) + 1, attribute::darkBlinking);
}

void frameCell(TextScreen& screen, int row, int column, std::uint8_t character) {
    screen.pokeByte(cellOffset(row, column), character);
    screen.pokeByte(cellOffset(row, column) + 1, attribute::normal);
}

// The sides take columns 1 and 40, so the loop fills 2 to 39 and leaves 38 blank cells in row 24
// for the message.
void drawWindow(TextScreen& screen) {
    darken(screen, marginRow, frameLeft);
    frameCell(screen, 23, frameLeft, topLeft);
    frameCell(screen, 24, frameLeft, vertical);
    frameCell(screen, 25, frameLeft, bottomLeft);
    for (int column = frameLeft + 1; column < frameRight; ++column) {
        darken(screen, marginRow, column);
        frameCell(screen, 23, column, horizontal);
        frameCell(screen, 24, column, blank);
        frameCell(screen, 25, column, horizontal);
    }
    darken(screen, marginRow, frameRight);
    frameCell(screen, 23, frameRight, topRight);
    frameCell(screen, 24, frameRight, vertical);
    frameCell(screen, 25, frameRight, bottomRight);
    // Starts at the margin row, as the loop above stops short of the corner where margin row and
    // column meet.
    for (int row = marginRow; row <= lastRow; ++row) {
        darken(screen, row, marginColumn);
    }
}

// Points scoring is tested first, so a run that ended in a pit still shows its score; the outcome
// matters only when times are compared. The figures come from standings, which must already hold
// this run's result.
void printMessage(TextScreen& screen, const Dossier& dossier, const Standings& standings,
                  int player, RunOutcome outcome) {
    screen.locate(24, 2);
    std::string playerNumber = numberText(player);
    if (dossier.scoringMethod == scoring::countPoints) {
        screen.printFormatted(" Player" + playerNumber + " scores ########### points.",
                              standings.score(player));
    } else if (outcome == RunOutcome::finished) {
        // With a 14-character time such as "  1 min 15 sec", the line for player 1 is 17 + 2 + 4 +
        // 14 + 1 = 38 characters, exactly the width inside the frame.
        std::string message =
            "  Time for Player" + playerNumber + " is " + standings.time(player) + ".";
        screen.print({message});
    } else {
        std::string message = "       Player" + playerNumber + " did not finish.";
        screen.print({message});
    }
}

}  // namespace

void ResultBox::show(Console& console, const Dossier& dossier, const Standings& standings,
                     int player, RunOutcome outcome) {
    TextScreen& screen = console.screen;
    SavedCells saved = saveCells(screen);
    drawWindow(screen);
    printMessage(screen, dossier, standings, player, outcome);
    // Until restoreCells has run, the covered cells hold window bytes, so the maze must not be
    // read from the screen before then.
    console.clock.countPasses(messagePause);
    restoreCells(screen, saved);
}

}  // namespace orvanel
