/*
 * Plays the game on the simulated machine with scripted keys. The constructor hooks one callback
 * into the machine's waits; at a wait it tries the next unused reaction, presses its keys if the
 * screen passes, and then calls the watchers. run() writes the fixture files from the public
 * fields, so these must be set before it, and turns the exception that ends the game into a
 * ScenarioEnd.
 */
#include "tests/game/game_scenario.h"

#include <chrono>

#include "game/game.h"

namespace orvanel::test {

namespace {
constexpr Instant timeLimit = std::chrono::hours(1);
}

ScreenTest markerAt(int row, int column) {
    return [=](const sim::SimMachine& m) { return m.attribute(row, column) == cell::Marker; };
}

ScreenTest entranceBlinking() {
    return [](const sim::SimMachine& m) { return m.attribute(1, 2) == 240; };
}

ScreenTest shows(int row, int column, const std::string& text) {
    return [=](const sim::SimMachine& m) {
        // The end column is inclusive: a text of 23 characters at column 28 is read from 28 to 50.
        return m.rowText(row, column, column + static_cast<int>(text.size()) - 1) == text;
    };
}

void unbeatableHighScores(Dossier& dossier) {
    for (int level = 1; level <= finalLevel; ++level) {
        for (int rank = 1; rank <= 3; ++rank) {
            dossier.highScores(rank, level) = 1e9;
        }
    }
}

GameScenario::GameScenario() {
    mazes[1] = cornerRouteMaze();
    dossier.fullSound.assign(1, 'n');  // assign: = "n" trips a false -Wrestrict in GCC 12
    // No scenario runs for an hour of virtual time; a game that does is stuck.
    machine.setTimeLimit(timeLimit);
    machine.onWait([this](sim::SimMachine& m) {
        // At most one reaction fires per wait, and one that never matches holds back all behind
        // it.
        if (nextReaction_ < reactions_.size() && reactions_[nextReaction_].test(m)) {
            for (KeyPress press : reactions_[nextReaction_].presses) {
                m.pressAt(m.now(), press);
            }
            ++nextReaction_;
        }
        for (auto& watcher : watchers_) {
            watcher(m);
        }
    });
}

GameScenario::~GameScenario() = default;

void GameScenario::when(ScreenTest test, std::vector<KeyPress> presses) {
    reactions_.push_back({std::move(test), std::move(presses)});
}

ScenarioEnd GameScenario::run() {
    if (writeBook) {
        folder.writeBook(mazes);
    }
    if (writeDossier) {
        folder.writeDossier(dossier);
    }
    try {
        game_ = std::make_unique<Game>(machine, folder.path());
        game_->run();
    } catch (const sim::ProgramExit& exit) {
        return {false, false, exit.program, exit.report};
    } catch (const sim::OutOfScript& out) {
        return {true, out.at >= timeLimit, {}, {}};
    }
}

}  // namespace orvanel::test
