#include "game/game.h"

#include "common/disk_error_recovery.h"
#include "common/save_on_ending.h"
#include "console/error_handler.h"
#include "console/error_recovery_loop.h"
#include "console/file_table.h"
#include "console/key_codes.h"
#include "console/key_input.h"
#include "console/machine.h"
#include "console/numbers.h"
#include "console/pass_clock.h"
#include "console/program_hand_over.h"
#include "console/run_error.h"
#include "console/text_screen.h"
#include "game/game_menu.h"
#include "game/high_score_entry.h"
#include "game/maze_book.h"
#include "game/result_box.h"
#include "game/results_table.h"
#include "game/run_scoring.h"

namespace orvanel {

namespace {

// The down arrow with number lock on.
constexpr std::string_view startKey = "2";
constexpr int bookFile = 1;

// The player's step delay: 3300 counts at speed 1 down to 900 at speed 9.
long stepDelayOf(int speed) {
    return 3600 - 300 * speed;
}

}  // namespace

Game::Game(Machine& machine, std::filesystem::path folder)
    : console_(machine, std::move(folder)),
      board_(console_.screen),
      devices_(console_, dossier_),
      marker_(board_, devices_) {}

void Game::run() {
    console_.screen.showCursor(false);
    installErrorHandler(console_.errors);
    runWithErrorRecovery(
        console_, ResumePoint::startUp, [this](ResumePoint point) { return runFrom(point); },
        [this](const RunError& error) { return handleError(error); });
}

Game::ResumePoint Game::runFrom(ResumePoint point) {
    switch (point) {
        case ResumePoint::startUp:
            dossierIntake_.takeIn(console_.files, dossier_);
            // From here on the dossier in memory holds all the file held, and the scores won since.
            console_.machine.whenEndedFromOutside(
                [this] { saveOnEnding(console_.files, dossier_); });
            console_.screen.clear();
            return startMaze();
        case ResumePoint::startMaze:
            return startMaze();
        case ResumePoint::menuEntry:
            break;
    }
    return openMenu();
}

Game::ResumePoint Game::handleError(const RunError& error) {
    // A run cut short leaves no cursor key trapped, so the ready wait sees the down arrow.
    console_.keys.endTrapping();
    const bool disketteError = recoverFromDiskError(console_, error);
    if (dossierIntake_.brokenOff()) {
        return ResumePoint::startUp;  // read again, never saved over
    }
    if (!disketteError) {
        return ResumePoint::startMaze;
    }
    // A diskette error leads to the menu, as if Esc had been pressed at the ready wait.
    dossier_.returnRequest = request::none;
    return ResumePoint::menuEntry;
}

void Game::loadMaze() {
    FileTable& files = console_.files;
    // Opening for random access would create a missing book empty and give a black maze; a
    // missing book is file not found instead, which the recovery explains.
    files.openForReading(bookFile, mazeBookFileName);
    files.close(bookFile);
    files.openRecordFile(bookFile, mazeBookFileName, mazeRecordLength);
    files.mapFields(bookFile, {mazeRecordLength});
    MazeBook::readMaze(
        [&files](int record) {
            files.getRecord(bookFile, record);
            MazeRecord bytes{};
            for (int position = 1; position <= mazeRecordLength; ++position) {
                bytes[position - 1] = files.fieldByte(bookFile, 1, position);
            }
            return bytes;
        },
        grid_, dossier_.mazeNumber);
    files.close(bookFile);
}

Game::ResumePoint Game::startMaze() {
    loadMaze();
    board_.clear();
    return playPasses();
}

Game::ResumePoint Game::playPasses() {
    for (;;) {
        for (int player = 1; player <= dossier_.playerCount; ++player) {
            if (auto next = playTurn(player)) {
                return *next;
            }
        }
        if (dossier_.scoringMethod != scoring::keepNoScore && dossier_.playerCount > 1) {
            ResultsTable::show(console_, dossier_, standings_);
            board_.clear();
        }
    }
}

std::optional<Game::ResumePoint> Game::playTurn(int player) {
    board_.reveal(grid_);
    marker_.place(boardCellOf(startEntry));
    board_.placeGoal();
    console_.keys.flush();
    board_.markEntrance();
    if (!waitUntilReady()) {
        return ResumePoint::startMaze;
    }
    startTime_ = clockText(console_.machine);
    board_.closeEntrance();
    marker_.draw();
    bindCursorKeys();
    RunOutcome outcome = marker_.run(stepDelayOf(dossier_.markerSpeed(player)));
    console_.keys.flush();
    scoreRun(player, outcome);
    return std::nullopt;
}

bool Game::waitUntilReady() {
    for (;;) {
        std::string key = console_.clock.waitForKey();
        if (key == keyText::escape) {
            openMenu();
            return false;
        }
        if (key == startKey || key == keyText::downArrow) {
            return true;
        }
    }
}

Game::ResumePoint Game::openMenu() {
    if (showGameMenu(console_, dossier_) == GameMenuChoice::returnToLauncher) {
        returnToLauncher(console_, dossier_);
    }
    return ResumePoint::startMaze;
}

void Game::bindCursorKeys() {
    for (Heading heading : allHeadings) {
        console_.keys.setKeyHandler(keyNumber(heading),
                                    [this, heading] { return marker_.onCursorKey(heading); });
    }
}

void Game::scoreRun(int player, RunOutcome outcome) {
    if (dossier_.scoringMethod == scoring::countPoints) {
        int level = levelOf(dossier_.mazeNumber);
        RunFacts facts{outcome, 0, 0, dossier_.markerSpeed(player), level};
        if (outcome == RunOutcome::finished) {
            facts.elapsed = elapsedSeconds(startTime_, devices_.finishTime());
        } else {
            facts.trail = trailCount(board_);
        }
        standings_.score(player) = pointsForRun(facts);
        // Only a score above the third best enters: a score that merely equals one already in
        // the table leaves its place to the player who made it first.
        if (standings_.score(player) > dossier_.highScores(3, level)) {
            enterHighScore(console_, dossier_, standings_.score(player));
            return;
        }
        ResultBox::show(console_, dossier_, standings_, player, outcome);
    } else if (dossier_.scoringMethod == scoring::timeRuns) {
        standings_.time(player) = outcome == RunOutcome::finished
                                      ? timeText(elapsedSeconds(startTime_, devices_.finishTime()))
                                      : std::string(didNotFinishText);
        ResultBox::show(console_, dossier_, standings_, player, outcome);
    }
}

}  // namespace orvanel
