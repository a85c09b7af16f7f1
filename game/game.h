// The game program: loads the maze of the dossier and plays passes over the players for ever,
// until they leave through the in-game menu.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/dossier.h"
#include "common/dossier_intake.h"
#include "console/console.h"
#include "game/console_marker_devices.h"
#include "game/marker_state.h"
#include "game/maze_board.h"
#include "game/maze_grid.h"
#include "game/run_outcome.h"
#include "game/standings.h"

namespace orvanel {

class Machine;
class RunError;

class Game {
  public:
    // Data files are looked up in the folder: the current directory unless a test names another.
    explicit Game(Machine& machine, std::filesystem::path folder = ".");
    // Never returns: the game ends by starting the launcher (or by an error report).
    [[noreturn]] void run();

  private:
    // Where the program carries on: from the start, at the maze set-up, or at the ready wait's
    // key test with Esc as the key read.
    enum class ResumePoint { startUp, startMaze, menuEntry };

    ResumePoint runFrom(ResumePoint point);
    ResumePoint handleError(const RunError& error);
    void loadMaze();
    ResumePoint startMaze();
    ResumePoint playPasses();
    std::optional<ResumePoint> playTurn(int player);
    // The ready wait: true when the run is to start, false when the menu chose a new maze.
    bool waitUntilReady();
    ResumePoint openMenu();
    void startRun(int player);
    void scoreRun(int player, RunOutcome outcome);
    void bindCursorKeys();

    Console console_;
    Dossier dossier_;
    DossierIntake dossierIntake_;
    MazeGrid grid_;
    MazeBoard board_;
    std::string startTime_;
    ConsoleMarkerDevices devices_;
    MarkerState marker_;
    Standings standings_;
};

}  // namespace orvanel
