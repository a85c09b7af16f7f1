/*
 * Ranks a score, makes room for it in the dossier's tables and asks for the player's initials on a
 * screen with four stars. enterHighScore leads: rankNewScore shifts the beaten entries down, the
 * score goes into the freed rank, and typeInitials passes each change of the text to a callback
 * that stores it at once. All of this changes the dossier in memory and writes no file.
 */
#include "game/high_score_entry.h"

#include <algorithm>
#include <functional>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/number_text.h"
#include "console/pass_clock.h"
#include "console/text_screen.h"
#include "game/hidden_cells.h"
#include "game/stars.h"

namespace orvanel {

namespace {

constexpr int initialsRow = 18;
constexpr int firstInitialColumn = 39;
constexpr std::size_t initialsLength = 3;
constexpr char blankInitialsMark = 2;
// Never part of initials: the double quote ends a text item.
constexpr std::string_view doubleQuote = "\"";

std::string levelName(int level) {
    return level == finalLevel ? "Maze 101" : "Level" + numberText(level);
}

const char* rankLine(int rank) {
    switch (rank) {
        case 1:
            return "This is the all-time high score";
        case 2:
            return "This is the second highest score";
    }
    return "This is the third highest score";
}

void drawCelebration(TextScreen& screen, double points, int rank, int level) {
    screen.printAt(9, 31, {"You have just scored"});
    screen.locate(10, 30);
    screen.printFormatted("########### points.", points);
    screen.printAt(12, 25, {rankLine(rank)});
    std::string levelLine = "for " + levelName(level) + ".";
    screen.printAt(13, 34, {levelLine});
    screen.printAt(15, 28, {"Please enter your initials"});
    screen.printAt(16, 30, {"for the Maze Archives."});
}

// Reads the initials; `typedSoFar` hears of every change to them.
std::string typeInitials(Console& console,
                         const std::function<void(const std::string&)>& typedSoFar) {
    TextScreen& screen = console.screen;
    // The column keeps step with the text: it is firstInitialColumn plus the letters typed, so 41
    // after two letters.
    int entryColumn = firstInitialColumn;
    screen.setCursor(initialsRow, entryColumn, 1);
    std::string typed;
    for (;;) {
        std::string key = console.clock.waitForKey();
        if (key.size() == 2 || key == doubleQuote) {
            continue;
        }
        if (key == keyText::backspace) {
            // At the first column nothing has been typed, and pop_back on an empty string would be
            // undefined.
            if (entryColumn != firstInitialColumn) {
                --entryColumn;
                typed.pop_back();
                typedSoFar(typed);
                screen.printAt(initialsRow, entryColumn, {" "});
                // Printing the blank moves the cursor on, so it is put back on the cell just
                // emptied.
                screen.locate(initialsRow, entryColumn);
            }
            continue;
        }
        // Enter fails this test at any length, so the initials may come back empty; with three
        // letters typed, any other key that gets this far fails it too.
        if (key != keyText::enter && typed.size() < initialsLength) {
            screen.print({key});
            typed += key;
            typedSoFar(typed);
            ++entryColumn;
            screen.locate(initialsRow, entryColumn);
            continue;
        }
        // The key that ends the entry is not kept, even a fourth letter: on purpose.
        return typed;
    }
}

}  // namespace

int rankNewScore(Dossier& dossier, int level, double points) {
    auto& scores = dossier.highScores;
    auto& initials = dossier.initials;
    // Third place is taken for granted: the caller has already checked that the score beats the
    // third best.
    int rank = 3;
    // With 900, 700 and 500 in the table, a score of 800 moves 700 to third place, drops 500 and
    // takes rank 2. Second place still holds 700 until the caller stores the new score there.
    if (points > scores(2, level)) {
        scores(3, level) = scores(2, level);
        initials(3, level) = initials(2, level);
        rank = 2;
    }
    // Second place has to be copied down before this overwrites it with the old best; in the other
    // order the old second score would be lost.
    if (points > scores(1, level)) {
        scores(2, level) = scores(1, level);
        initials(2, level) = initials(1, level);
        rank = 1;
    }
    return rank;
}

std::string archivedInitials(const std::string& typed) {
    // all_of is true for an empty string, so typing nothing counts as blank just as spaces do.
    bool blank = std::all_of(typed.begin(), typed.end(), [](char c) { return c == ' '; });
    std::string stored = blank ? std::string{' ', blankInitialsMark} : typed;
    for (char& c : stored) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return stored;
}

void enterHighScore(Console& console, Dossier& dossier, double points) {
    TextScreen& screen = console.screen;
    screen.clear();
    screen.setColor(colour::brightBlinkingMagenta);
    drawStar(screen, 6, 20);
    drawStar(screen, 6, 60);
    drawStar(screen, 20, 60);
    drawStar(screen, 20, 20);
    screen.setColor(colour::bright);

    int level = levelOf(dossier.mazeNumber);
    int rank = rankNewScore(dossier, level, points);
    drawCelebration(screen, points, rank, level);
    // The score is in the tables while the initials are asked, with the initials as far as they
    // are typed, so that a hang-up meanwhile saves it as the end of the entry would.
    dossier.highScores(rank, level) = points;
    // A reference into the dossier, so the callback below changes the stored initials themselves.
    std::string& initials = dossier.initials(rank, level);
    // The slot still holds the initials of the entry that was here before; they are replaced at
    // once so that the new score never stands beside them during typing.
    initials = archivedInitials("");
    typeInitials(console,
                 [&initials](const std::string& typed) { initials = archivedInitials(typed); });
    screen.showCursor(false);
    screen.setColor(colour::normal);
    fillWithHiddenCells(screen);
}

}  // namespace orvanel
