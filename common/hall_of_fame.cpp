/*
 * Decides whether a level has scores to show and draws them as a table of three ranks. Both
 * functions turn a maze number into its level with levelOf and read the dossier without changing
 * it. The screen is drawn in full before the wait for the Spacebar begins.
 */
#include "common/hall_of_fame.h"

#include <string>

#include "common/dossier.h"
#include "common/spacebar_wait.h"
#include "console/console.h"
#include "console/number_text.h"
#include "console/pass_clock.h"
#include "console/text_screen.h"

namespace orvanel {

namespace {
constexpr int headingRow = 9;
constexpr int headingColumn = 30;
constexpr int titleRow = 12;
constexpr int pointsColumn = 30;
constexpr int playerColumn = 45;
constexpr int firstScoreRow = 13;  // rank r stands on row 13 + r
constexpr int scoreColumn = 28;
constexpr int initialsColumn = 47;
constexpr int promptRow = 20;
constexpr int promptColumn = 23;
constexpr std::string_view scoreField = "########";

std::string headingOf(int level) {
    if (level == finalLevel) {
        return "MAZE 101 HALL OF FAME";
    }
    return "LEVEL" + numberText(level) + " HALL OF FAME";
}
}  // namespace

// The maze must be from 1 to 101, because its level indexes the table directly: maze 37 gives (37
// - 1) / 10 + 1 = level 4.
bool hasHallOfFame(const Dossier& dossier, int mazeNumber) {
    return dossier.scoringMethod == scoring::countPoints &&
           dossier.highScores(1, levelOf(mazeNumber)) > 0;
}

// The level comes from dossier.mazeNumber, so a newly chosen maze must be stored there before the
// call.
void showHallOfFame(Console& console, const Dossier& dossier) {
    TextScreen& screen = console.screen;
    const int level = levelOf(dossier.mazeNumber);
    screen.clear();
    screen.printAt(headingRow, headingColumn, {headingOf(level)});
    screen.setColor(colour::underlined);
    screen.printAt(titleRow, pointsColumn, {"Points"});
    screen.printAt(titleRow, playerColumn, {"Player"});
    // Ends the underlining here, so that it covers the two titles and not the scores.
    screen.setColor(colour::normal);
    for (int rank = 1; rank <= rankCount; ++rank) {
        // Both come from the dossier, so neither may reach beyond its row, however long.
        screen.locate(firstScoreRow + rank, scoreColumn);
        screen.printWithinRow(
            TextScreen::formattedText(scoreField, dossier.highScores(rank, level)));
        screen.locate(firstScoreRow + rank, initialsColumn);
        screen.printWithinRow(dossier.initials(rank, level));
    }
    screen.printAt(promptRow, promptColumn, {"(Press Spacebar to continue play.)"});
    waitForSpacebar(console.clock);
}

}  // namespace orvanel
