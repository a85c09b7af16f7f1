// A scenario: the game run on the simulated machine over a fixture book, with a player who
// presses keys when the screen shows what the player waits for.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/sim/sim_machine.h"
#include "tests/support/fixture_book.h"
#include "tests/support/keys.h"

namespace orvanel {
class Game;
}

namespace orvanel::test {

using ScreenTest = std::function<bool(const sim::SimMachine&)>;

ScreenTest markerAt(int row, int column);
ScreenTest entranceBlinking();
ScreenTest shows(int row, int column, const std::string& text);

// Scores too high to beat, so every run gets the result message.
void unbeatableHighScores(Dossier& dossier);

struct ScenarioEnd {
    bool outOfScript = false;  // the game waited for a key the player never pressed
    bool stuck = false;        // or ran past the scenario's time limit
    std::string started;       // or the program it started
    std::string report;        // or the report it ended with
};

class GameScenario {
  public:
    // Maze 1 is the corner route; the dossier holds the defaults and full sound off.
    GameScenario();
    ~GameScenario();
    GameScenario(const GameScenario&) = delete;
    GameScenario& operator=(const GameScenario&) = delete;

    // The player's next reaction: once the screen passes the test, these keys are pressed. The
    // reactions come one after the other, each once.
    void when(ScreenTest test, std::vector<KeyPress> presses);
    // Called at every wait of the game, after the reactions.
    void watch(std::function<void(sim::SimMachine&)> watcher) { watchers_.push_back(watcher); }

    // Writes the book and the dossier (unless told not to) and runs the game.
    ScenarioEnd run();

    ScenarioFolder folder;
    sim::SimMachine machine;
    Dossier dossier;
    std::map<int, MazeGrid> mazes;
    bool writeBook = true;
    bool writeDossier = true;

  private:
    struct Reaction {
        ScreenTest test;
        std::vector<KeyPress> presses;
    };
    std::vector<Reaction> reactions_;
    std::size_t nextReaction_ = 0;
    std::vector<std::function<void(sim::SimMachine&)>> watchers_;
    // Kept after the run: the machine's display is the game's cell memory.
    std::unique_ptr<Game> game_;
};

}  // namespace orvanel::test
