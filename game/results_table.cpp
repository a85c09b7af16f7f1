/*
 * Prints a framed table whose height and starting row follow from the number of players, then
 * holds it until the Spacebar. The top row is worked out once, and frame, heading, player lines
 * and prompt are all placed relative to it, so a changed offset in one has to be matched in the
 * others.
 */
#include "game/results_table.h"

#include <string>

#include "console/console.h"
#include "console/number_text.h"
#include "console/numbers.h"
#include "console/pass_clock.h"
#include "console/text_screen.h"

namespace orvanel {

namespace {

constexpr int frameLeft = 26;
constexpr int frameRight = 53;
constexpr int frameInside = 26;
const std::string topLeft = "\xC9";
const std::string topRight = "\xBB";
const std::string bottomLeft = "\xC8";
const std::string bottomRight = "\xBC";
const std::string horizontal = "\xCD";
const std::string vertical = "\xBA";

std::string line(int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        text += horizontal;
    }
    return text;
}

// Takes players + 8 rows. For two players top is 8, the sides run from row 9 to 16 and the bottom
// edge is row 17.
void drawFrame(TextScreen& screen, int top, int players) {
    std::string topEdge = topLeft + line(frameInside) + topRight;
    screen.printAt(top, frameLeft, {topEdge});
    for (int row = top + 1; row <= top + players + 6; ++row) {
        screen.printAt(row, frameLeft, {vertical});
        screen.printAt(row, frameRight, {vertical});
    }
    std::string bottomEdge = bottomLeft + line(frameInside) + bottomRight;
    screen.printAt(top + players + 7, frameLeft, {bottomEdge});
}

void drawHeading(TextScreen& screen, int top, const Dossier& dossier) {
    bool points = dossier.scoringMethod == scoring::countPoints;
    screen.printAt(top + 2, 37, {points ? "POINTS" : " TIMES"});
    screen.printAt(top + 3, 39, {"FOR"});
    std::string numeral = numberText(dossier.mazeNumber);
    std::string mazeLine = "MAZE" + numeral;
    // The numeral's length includes its leading blank. Half of it is taken off the column to keep
    // the line centred: " 7" starts it in column 37, " 101" in column 36.
    screen.printAt(top + 4, 38 - static_cast<int>(numeral.size()) / 2, {mazeLine});
}

// Player lines run from top + 6 to top + 5 + players, which leaves one empty row above the bottom
// edge.
void drawPlayers(TextScreen& screen, int top, const Dossier& dossier, const Standings& standings) {
    for (int player = 1; player <= dossier.playerCount; ++player) {
        std::string name = "Player" + numberText(player) + ": ";
        if (dossier.scoringMethod == scoring::countPoints) {
            screen.locate(top + 5 + player, 31);
            // The fraction is dropped before formatting, so a score is cut and not rounded up.
            screen.printFormatted(name + "########", floorValue(standings.score(player)));
        } else {
            std::string entry = name + standings.time(player);
            screen.printAt(top + 5 + player, 28, {entry});
        }
    }
}

}  // namespace

void ResultsTable::show(Console& console, const Dossier& dossier, const Standings& standings) {
    TextScreen& screen = console.screen;
    screen.clear();
    int players = dossier.playerCount;
    // Integer division moves the table up one row for every two players: 2 or 3 players start at
    // row 8, 4 at row 7.
    int top = 9 - players / 2;
    drawFrame(screen, top, players);
    drawHeading(screen, top, dossier);
    drawPlayers(screen, top, dossier, standings);
    screen.printAt(top + players + 10, 28, {"Press Spacebar when you"});
    screen.printAt(top + players + 11, 29, {"want play to continue."});
    // Any other key is read and dropped, and the wait starts again.
    while (console.clock.waitForKey() != " ") {
    }
    screen.clear();
}

}  // namespace orvanel
