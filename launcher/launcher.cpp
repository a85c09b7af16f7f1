/*
 * Drives the launcher as a chain of screens: show runs one, and the value it returns names the
 * next, until a path ends the program or starts the game. A start without a pending request passes
 * the display check, the title and its animation; a start with one goes straight to the frame.
 * Both meet at dispatchOnRequest, which picks the first dialog from returnRequest. The dossier in
 * memory collects the answers and is written before the game takes over. A run error goes through
 * disk recovery, after which the chain is taken up again.
 */
#include "launcher/launcher.h"

#include "common/disk_error_recovery.h"
#include "common/hand_over_marks.h"
#include "common/save_on_ending.h"
#include "console/error_handler.h"
#include "console/error_recovery_loop.h"
#include "console/file_table.h"
#include "console/key_codes.h"
#include "console/machine.h"
#include "console/pass_clock.h"
#include "console/program_hand_over.h"
#include "console/run_error.h"
#include "console/text_screen.h"
#include "launcher/dialog_frame.h"
#include "launcher/title_animation.h"

namespace orvanel {

namespace {

// The copy's ten-digit serial number, a build setting.
constexpr std::string_view serialNumber = ORVANEL_SERIAL_NUMBER;
constexpr std::string_view gameProgram = "game";

constexpr int serialRow = 20;
constexpr int serialColumn = 25;

constexpr int refusalFirstRow = 12;
constexpr std::string_view refusalLines[] = {
    "Sorry.  This game was designed and", "programmed for the Arvex Monochrome",
    "Display.  It cannot be run using a", "Color/Graphics Monitor."};
constexpr int refusalPauses = 5;
constexpr long refusalPause = 32000;

}  // namespace

// panel_ keeps a reference to console_, so console_ has to stay declared ahead of it.
Launcher::Launcher(Machine& machine, std::filesystem::path folder)
    : console_(machine, std::move(folder)), panel_(console_) {}

void Launcher::run() {
    // Every recovery carries on at the frame animation, which leads on to the dispatch.
    runWithErrorRecovery(
        console_, LauncherScreen::startUp, [this](LauncherScreen screen) { return show(screen); },
        [this](const RunError& error) {
            recoverFromDiskError(console_, error);
            // A dossier the disk would not give whole is read again, never saved over.
            return dossierIntake_.brokenOff() ? LauncherScreen::startUp
                                              : LauncherScreen::dialogFrame;
        });
}

LauncherScreen Launcher::show(LauncherScreen screen) {
    switch (screen) {
        case LauncherScreen::startUp:
            return startUp();
        case LauncherScreen::dialogFrame:
            drawDialogFrame(console_);
            return LauncherScreen::dispatch;
        case LauncherScreen::dispatch:
            return dispatchOnRequest();
        case LauncherScreen::changePlayers:
            return askChangePlayers();
        case LauncherScreen::playerCount:
            return askPlayerCount();
        case LauncherScreen::changeSpeed:
            return askChangeSpeed();
        case LauncherScreen::sameSpeed:
            return askSameSpeed();
        case LauncherScreen::speedPerPlayer:
            return askSpeedPerPlayer();
        case LauncherScreen::speedForAll:
            return askSpeedForAll();
        case LauncherScreen::changeScoring:
            return askChangeScoring();
        case LauncherScreen::scoringChoice:
            return askScoringChoice();
        case LauncherScreen::sound:
            return askSound();
        case LauncherScreen::mazeStep:
            return runMazeStep();
        case LauncherScreen::chooseMaze:
            return chooseLauncherMaze();
        case LauncherScreen::menu:
            return showLauncherMenu();
        case LauncherScreen::goodBye:
            sayGoodBye();
    }
    // Out of reach for the named screens, as their cases return and sayGoodBye never does.
    return LauncherScreen::dialogFrame;
}

LauncherScreen Launcher::startUp() {
    console_.screen.showCursor(false);
    installErrorHandler(console_.errors);
    // An error leaving this call skips the ending hook below, so a half-read dossier is not
    // registered for saving.
    dossierIntake_.takeIn(console_.files, dossier_);
    // From here on the dossier in memory holds all the file held, and the answers given since.
    console_.machine.whenEndedFromOutside([this] { saveOnEnding(console_.files, dossier_); });
    if (dossier_.returnRequest != request::none) {
        // The request is cleared on disk at once, so a later start is a fresh start again.
        const std::int16_t remembered = dossier_.returnRequest;
        dossier_.returnRequest = request::none;
        transferDossier(console_.files, dossier_, dossierWrite);
        // Memory gets the request back because dispatchOnRequest, scoringBranch, runMazeStep and
        // cancelledQuestion still decide by it.
        dossier_.returnRequest = remembered;
        drawDialogFrameFromSides(console_);
        return LauncherScreen::dispatch;
    }
    // A resume has returned by now, so only a fresh start checks the display.
    if (!console_.screen.isMonochrome()) {
        refuseColourDisplay();
    }
    showTitleScreen();
    console_.screen.clear();
    playTitleAnimation(console_);
    return LauncherScreen::dialogFrame;
}

void Launcher::refuseColourDisplay() {
    TextScreen& screen = console_.screen;
    screen.clear();
    screen.selectTextMode();
    screen.setColor(colour::normal, 0);
    screen.setWidth(screenSize::narrowColumns);
    int row = refusalFirstRow;
    for (std::string_view line : refusalLines) {
        screen.printAt(row++, 1, {line});
    }
    // Five pauses of 32000 make 160000 passes for reading the message.
    for (int pause = 0; pause < refusalPauses; ++pause) {
        console_.clock.countPasses(refusalPause);
    }
    screen.clear();
    screen.setWidth(screenSize::wideColumns);
    endProgram(console_);
}

void Launcher::showTitleScreen() {
    TextScreen& screen = console_.screen;
    screen.setWidth(screenSize::wideColumns);
    screen.clear();
    console_.files.loadScreenImage(titlePictureName, screen);
    // The serial number goes on after the picture, which would otherwise be loaded over it.
    screen.locate(serialRow, serialColumn);
    screen.setColor(colour::normal);
    screen.print({"Serial Number ", serialNumber});
    while (console_.clock.waitForKey() != keyText::space) {
    }
}

// Without a request the dialogs start at the player count, under changeOptions at the offer to
// change it, and a request not named here opens the menu. An error recovery that carries on at the
// frame passes through here too.
LauncherScreen Launcher::dispatchOnRequest() const {
    if (dossier_.returnRequest == request::none) {
        return LauncherScreen::playerCount;
    }
    if (dossier_.returnRequest == request::stopPlaying) {
        return LauncherScreen::goodBye;
    }
    if (dossier_.returnRequest == request::changeOptions) {
        return LauncherScreen::changePlayers;
    }
    return LauncherScreen::menu;
}

// The request is cleared and the dossier written before startProgram, which does not return, so
// nothing after it could save the answers.
void Launcher::handOffToGame() {
    dossier_.returnRequest = request::none;
    transferDossier(console_.files, dossier_, dossierWrite);
    drawHandOverMarks(console_.screen);
    startProgram(console_, gameProgram);
}

// After Esc the panel keeps its lines even with blankAfter set, so a screen that Esc leads to must
// overwrite them.
std::optional<PanelAnswer> Launcher::ask(const PanelQuestion& question, bool blankAfter) {
    std::optional<PanelAnswer> answer = panel_.askPanel(question);
    if (answer && blankAfter) {
        panel_.blank();
    }
    return answer;
}

// changeOptions is treated apart because dispatch would send it to changePlayers instead of the
// menu. With no request, dispatch leads to the player count, so Esc starts the dialogs over.
LauncherScreen Launcher::cancelledQuestion() const {
    return dossier_.returnRequest == request::changeOptions ? LauncherScreen::menu
                                                            : LauncherScreen::dispatch;
}

}  // namespace orvanel
