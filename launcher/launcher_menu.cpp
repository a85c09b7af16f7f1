// The launcher menu, the maze step and maze choice, the messages before the hand-off, and the
// farewell.
#include "common/hall_of_fame.h"
#include "common/maze_level.h"
#include "common/transport_message.h"
#include "console/error_handler.h"
#include "console/number_text.h"
#include "console/program_hand_over.h"
#include "launcher/launcher.h"

namespace orvanel {

namespace {

constexpr int menuRow = 16;
constexpr int currentMazeRow = 14;
constexpr int mazeEntryRow = 15;
constexpr int messageRow = 12;
constexpr int hangOnColumn = 22;
constexpr int goodByeColumn = 37;
constexpr long goodByePause = 1000;
const std::string blankLine(panel::width, ' ');

namespace menuChoice {
constexpr int changeMazes = 1;
constexpr int changeOptions = 2;
constexpr int stopPlaying = 3;
}  // namespace menuChoice

}  // namespace

std::string Launcher::mazeNumberText() const {
    return numberText(dossier_.mazeNumber) + ".";
}

bool Launcher::levelHasScore() const {
    return hasHallOfFame(dossier_, dossier_.mazeNumber);
}

LauncherScreen Launcher::showLauncherMenu() {
    for (auto& line : panel_.panelLines) {
        line = blankLine;
    }
    panel_.panelLines[1] = "           Do you want to:              ";
    panel_.panelLines[3] = "      (1) Change Mazes?                 ";
    panel_.panelLines[4] = "      (2) Change all game options?      ";
    panel_.panelLines[5] = "      (3) Stop playing?                 ";
    panel_.panelLines[7] = "          (Type 1, 2 or 3.)            ";
    if (!ask(AnswerMode::num, menuRow, menuChoice::stopPlaying)) {
        return cancelledQuestion();
    }
    switch (panel_.numberAnswer) {
        case menuChoice::changeMazes:
            return LauncherScreen::chooseMaze;
        case menuChoice::changeOptions:
            return LauncherScreen::changePlayers;
        default:
            return LauncherScreen::goodBye;
    }
}

LauncherScreen Launcher::runMazeStep() {
    if (dossier_.returnRequest == request::none) {
        return LauncherScreen::chooseMaze;
    }
    panel_.clearLines();
    panel_.panelLines[3] = "        The current Maze is" + mazeNumberText();
    panel_.panelLines[4] = "      Do you want to change mazes?";
    panel_.panelLines[5] = "            (Type y or n.)";
    if (!ask(AnswerMode::yes, currentMazeRow)) {
        return cancelledQuestion();
    }
    if (panel_.yesNoAnswer == "y") {
        return LauncherScreen::chooseMaze;
    }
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
    panel_.clearLines();
    if (dossier_.returnRequest != request::none) {
        panel_.panelLines[2] = "        The current maze is" + mazeNumberText();
    }
    panel_.panelLines[3] = "     What maze do you want to run?";
    panel_.panelLines[5] = "       (Type a number from 1 to";
    panel_.panelLines[6] = "        101, then press Enter.)";
    panel_.longEntry = true;
    const bool answered = ask(AnswerMode::num, mazeEntryRow, finalMaze, false);
    panel_.longEntry = false;
    if (!answered) {
        return cancelledQuestion();
    }
    dossier_.mazeNumber = static_cast<std::int16_t>(panel_.numberAnswer);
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
    dossier_.returnRequest = request::none;
    transferDossier(console_.files, dossier_, dossierWrite);
    screen.setCursor(messageRow, goodByeColumn, 0);
    screen.clear();
    removeErrorHandler(console_);
    endProgram(console_);
}

}  // namespace orvanel
