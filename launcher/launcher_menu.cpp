// The launcher menu, the maze step and maze choice, the messages before the hand-off, and the
// farewell.
#include "common/hall_of_fame.h"
#include "common/maze_level.h"
#include "common/transport_message.h"
#include "console/error_handler.h"
#include "console/file_table.h"
#include "console/number_text.h"
#include "console/pass_clock.h"
#include "console/program_hand_over.h"
#include "console/text_screen.h"
#include "launcher/launcher.h"

namespace orvanel {

namespace {

constexpr int menuRow = 16;
constexpr int currentMazeRow = 14;
constexpr int mazeEntryRow = 15;
constexpr int messageRow = 12;
constexpr int hangOnColumn = 22;
// Eight characters from column 37 end at column 44, leaving 36 of the 80 columns free on either
// side.
constexpr int goodByeColumn = 37;
constexpr long goodByePause = 1000;
const std::string blankLine(panel::width, ' ');

namespace menuChoice {
// These match the numbers printed in the menu, and the last one is also its maximum.
constexpr int changeMazes = 1;
constexpr int changeOptions = 2;
constexpr int stopPlaying = 3;
}  // namespace menuChoice

}  // namespace

// Adds only the full stop. The texts it is joined to end without a space, so any gap before the
// number has to come from numberText.
std::string Launcher::mazeNumberText() const {
    return numberText(dossier_.mazeNumber) + ".";
}

bool Launcher::levelHasScore() const {
    return hasHallOfFame(dossier_, dossier_.mazeNumber);
}

LauncherScreen Launcher::showLauncherMenu() {
    PanelQuestion question = wholeNumberQuestion(menuRow, menuChoice::stopPlaying);
    // Esc in an earlier question leaves its lines standing, so the lines not set below are filled
    // with spaces to cover them.
    question.panelLines.fill(blankLine);
    question.panelLines[1] = "           Do you want to:              ";
    question.panelLines[3] = "      (1) Change Mazes?                 ";
    question.panelLines[4] = "      (2) Change all game options?      ";
    question.panelLines[5] = "      (3) Stop playing?                 ";
    question.panelLines[7] = "          (Type 1, 2 or 3.)            ";
    const auto answer = ask(question);
    if (!answer) {
        return cancelledQuestion();
    }
    switch (answer->number) {
        case menuChoice::changeMazes:
            return LauncherScreen::chooseMaze;
        case menuChoice::changeOptions:
            return LauncherScreen::changePlayers;
        // Only 3 is left here, since ask gives no number outside 1 to 3.
        default:
            return LauncherScreen::goodBye;
    }
}

LauncherScreen Launcher::runMazeStep() {
    // A fresh start is not offered the current maze and chooses one at once.
    if (dossier_.returnRequest == request::none) {
        return LauncherScreen::chooseMaze;
    }
    PanelQuestion question = yesOrNoQuestion(currentMazeRow);
    question.panelLines[3] = "        The current Maze is" + mazeNumberText();
    question.panelLines[4] = "      Do you want to change mazes?";
    question.panelLines[5] = "            (Type y or n.)";
    const auto answer = ask(question);
    if (!answer) {
        return cancelledQuestion();
    }
    if (answer->yes) {
        return LauncherScreen::chooseMaze;
    }
    // A no returns to the current maze only under changeOptions; with another request a maze is
    // still chosen.
    if (dossier_.returnRequest != request::changeOptions) {
        return LauncherScreen::chooseMaze;
    }
    if (levelHasScore()) {
        showHallOfFame(console_, dossier_);
    }
    TextScreen& screen = console_.screen;
    screen.clear();
    screen.setColor(colour::bright);
    screen.printAt(messageRow, hangOnColumn,
                   {"Hang on!  We are returning to Maze", mazeNumberText()});
    screen.setColor(colour::normal);
    handOffToGame();
}

LauncherScreen Launcher::chooseLauncherMaze() {
    PanelQuestion question = wholeNumberQuestion(mazeEntryRow, finalMaze);
    // Three characters are needed to type 101; a single-key entry would end at the first 1.
    question.longEntry = true;
    if (dossier_.returnRequest != request::none) {
        question.panelLines[2] = "        The current maze is" + mazeNumberText();
    }
    question.panelLines[3] = "     What maze do you want to run?";
    question.panelLines[5] = "       (Type a number from 1 to";
    question.panelLines[6] = "        101, then press Enter.)";
    // The panel stays as it is after this answer, unlike after the other questions.
    const auto answer = ask(question, false);
    if (!answer) {
        return cancelledQuestion();
    }
    // Stored before the score check and the message, which both go by the new number.
    dossier_.mazeNumber = static_cast<std::int16_t>(answer->number);
    if (levelHasScore()) {
        showHallOfFame(console_, dossier_);
    }
    showTransportMessage(console_.screen, dossier_.mazeNumber);
    handOffToGame();
}

void Launcher::sayGoodBye() {
    TextScreen& screen = console_.screen;
    screen.setCursor(messageRow, goodByeColumn, 0);
    screen.print({"Good-Bye"});
    console_.clock.countPasses(goodByePause);
    // Memory can still hold the request that startUp put back; written as it is, it would send the
    // next start down the resume path.
    dossier_.returnRequest = request::none;
    transferDossier(console_.files, dossier_, dossierWrite);
    screen.setCursor(messageRow, goodByeColumn, 0);
    screen.clear();
    removeErrorHandler(console_);
    endProgram(console_);
}

}  // namespace orvanel
