/*
 * Runs the dialog that asks for a maze number. Each pass of chooseNewMaze redraws the question,
 * lets readMazeEntry collect keys into a fresh MazeEntry, and then judges the result. Characters
 * are not refused while typing: a wrong one only sets a flag, which is looked at once the entry is
 * complete. The dossier changes only after the number has passed the range check.
 */
#include "common/maze_choice.h"

#include <string>

#include "common/dossier.h"
#include "common/error_tune.h"
#include "common/hall_of_fame.h"
#include "common/transport_message.h"
#include "console/console.h"
#include "console/key_codes.h"
#include "console/number_text.h"
#include "console/numbers.h"
#include "console/pass_clock.h"
#include "console/text_screen.h"
#include "console/tone_output.h"

namespace orvanel {

namespace {
constexpr int textColumn = 21;
constexpr int currentMazeRow = 8;
constexpr int questionRow = 10;
constexpr int rangeRow = 12;
constexpr int enterRow = 13;
constexpr int entryRow = 15;
constexpr int entryColumn = 39;  // the entry's leading blank; typed characters follow it
// The leading blank plus three typed characters, enough for 101.
constexpr std::size_t fullEntryLength = 4;
constexpr std::string_view entryErasure = "    ";

// The typed text, always beginning with one blank.
struct MazeEntry {
    std::string text{" "};
    bool badEntry = false;
};

enum class EntryEnd { escaped, complete };

void writeHidden(TextScreen& screen, int row, std::string_view text) {
    screen.setCursor(row, textColumn, 0);
    screen.print({text});
}

void drawMazeQuestion(TextScreen& screen, int mazeNumber) {
    drawDialogBox(screen);
    writeHidden(screen, currentMazeRow,
                "        The current maze is" + numberText(mazeNumber) + ".");
    writeHidden(screen, questionRow, "     What maze do you want to run?");
    writeHidden(screen, rangeRow, "       (Type a number from 1 to");
    writeHidden(screen, enterRow, "        101, then press Enter.)");
}

// The entry's size includes its leading blank: with " 1" the digit stands in column 40 and the
// cursor goes to 39 + 2 = 41.
void showCursorAfter(TextScreen& screen, const MazeEntry& entry) {
    screen.setCursor(entryRow, entryColumn + static_cast<int>(entry.text.size()), 1);
}

bool isDigitOrBlank(char key) {
    return (key >= '0' && key <= '9') || key == ' ';
}

// Reads keys into the entry until Esc, or until Enter or a key after three typed characters
// completes it; the completing key is not added.
EntryEnd readMazeEntry(Console& console, MazeEntry& entry) {
    TextScreen& screen = console.screen;
    for (;;) {
        const std::string key = console.clock.waitForKey();
        if (key.size() != 1) {
            continue;  // extended keys
        }
        const char typed = key[0];
        if (typed == keyCode::escape) {
            return EntryEnd::escaped;
        }
        // Tested before the length check below, so a full entry can still be corrected.
        if (typed == keyCode::backspace) {
            // The leading blank is never removed, so Backspace on an empty entry does nothing.
            if (entry.text.size() > 1) {
                entry.text.pop_back();
                screen.setCursor(entryRow, entryColumn, 0);
                // The blanks after the shortened text wipe the erased character from the screen.
                screen.print({entry.text, entryErasure});
                showCursorAfter(screen, entry);
            }
            continue;
        }
        // With " 101" already typed, a further ordinary key ends the entry just as Enter would.
        if (typed == keyCode::enter || entry.text.size() == fullEntryLength) {
            return EntryEnd::complete;
        }
        // Backspace does not clear badEntry: an erased bad character still refuses the entry, on
        // purpose.
        if (!isDigitOrBlank(typed)) {
            entry.badEntry = true;
        }
        entry.text.push_back(typed);
        screen.locate(entryRow, entryColumn);
        screen.print({entry.text}, LineEnd::yes);
        showCursorAfter(screen, entry);
    }
}
}  // namespace

MazeChoice chooseNewMaze(Console& console, Dossier& dossier) {
    TextScreen& screen = console.screen;
    for (;;) {
        drawMazeQuestion(screen, dossier.mazeNumber);
        screen.setCursor(entryRow, entryColumn, 1);
        MazeEntry entry;
        if (readMazeEntry(console, entry) == EntryEnd::escaped) {
            return MazeChoice::backToMenu;
        }
        // Checked before the conversion, so text with a wrong character is never read as a number.
        if (entry.badEntry) {
            console.tones.play(errorTune);
            continue;
        }
        // Blanks are skipped, so 1, a blank and 2 give 12, and blanks alone give 0.
        const int newMaze = roundToInteger(numberFromText(entry.text));
        // Enter pressed at once leaves just the blank, which gives 0 and is refused here. The
        // check also keeps the value within what the 16-bit field can hold.
        if (newMaze < firstMaze || newMaze > finalMaze) {
            console.tones.play(errorTune);
            continue;
        }
        // Stored before the Hall of Fame is shown, because showHallOfFame takes its level from the
        // dossier.
        dossier.mazeNumber = static_cast<std::int16_t>(newMaze);
        screen.showCursor(false);
        if (hasHallOfFame(dossier, dossier.mazeNumber)) {
            showHallOfFame(console, dossier);
        }
        showTransportMessage(screen, dossier.mazeNumber);
        return MazeChoice::mazeChosen;
    }
}

}  // namespace orvanel
