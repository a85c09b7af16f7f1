/*
 * Draws the menu, waits for one key and acts on it, looping until a maze is chosen or the players
 * want to leave. Answers 2 and 3 merely record a request in the dossier; the caller must then call
 * returnToLauncher, which saves that request and starts the launcher.
 */
#include "game/game_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "common/dialog_box.h"
#include "common/dossier.h"
#include "common/error_tune.h"
#include "common/hand_over_marks.h"
#include "common/maze_choice.h"
#include "console/console.h"
#include "console/file_table.h"
#include "console/key_codes.h"
#include "console/pass_clock.h"
#include "console/program_hand_over.h"
#include "console/text_screen.h"
#include "console/tone_output.h"

namespace orvanel {

namespace {

constexpr std::string_view launcherProgram = "`Orvanel";
constexpr int menuColumn = 21;
constexpr int answerRow = 15;
constexpr int answerColumn = 40;

struct MenuLine {
    int row;
    std::string_view text;
};

constexpr std::array<MenuLine, 5> menuLines = {{
    {7, "           Do you want to:"},
    {9, "      (1) Change Mazes?"},
    {10, "      (2) Change all game options?"},
    {11, "      (3) Stop playing?"},
    {13, "          (Type 1, 2, or 3.)"},
}};

void drawMenu(TextScreen& screen) {
    drawDialogBox(screen);
    for (const MenuLine& line : menuLines) {
        screen.printAt(line.row, menuColumn, {line.text});
    }
    screen.setCursor(answerRow, answerColumn, 1);
}

// Esc, Backspace and Enter are passed over here, and so are the extended keys.
std::string readAnswer(PassClock& clock) {
    for (;;) {
        std::string key = clock.waitForKey();
        // An extended key comes as more than one character, so the length test drops it.
        if (key.size() == 1 && key != keyText::escape && key != keyText::backspace &&
            key != keyText::enter) {
            return key;
        }
    }
}

}  // namespace

GameMenuChoice showGameMenu(Console& console, Dossier& dossier) {
    TextScreen& screen = console.screen;
    for (;;) {
        drawMenu(screen);
        std::string answer = readAnswer(console.clock);
        screen.showCursor(false);
        screen.printAt(answerRow, answerColumn, {answer});
        if (answer == "2" || answer == "3") {
            // Subtracting '1' makes answer "2" a request of 1 and "3" a request of 2.
            dossier.returnRequest = static_cast<std::int16_t>(answer[0] - '1');
            return GameMenuChoice::returnToLauncher;
        }
        // A wrong key is shown and answered with the error tune; the next round draws the menu
        // again.
        if (answer != "1") {
            console.tones.play(errorTune);
            continue;
        }
        // Any other result means that no maze was chosen: the loop goes round and the menu is
        // drawn afresh.
        if (chooseNewMaze(console, dossier) == MazeChoice::mazeChosen) {
            return GameMenuChoice::mazeChosen;
        }
    }
}

void returnToLauncher(Console& console, Dossier& dossier) {
    // The dossier is written first because startProgram does not come back, and the request has to
    // be in the file by then.
    transferDossier(console.files, dossier, dossierWrite);
    console.screen.clear();
    drawHandOverMarks(console.screen);
    console.screen.locate(1, 1);
    startProgram(console, launcherProgram);
}

}  // namespace orvanel
