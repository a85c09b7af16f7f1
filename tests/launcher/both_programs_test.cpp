// Both programs in turn on one simulated machine, handing over through sim::ProgramExit: the
// launcher, the game, the launcher again to change options and maze, the game, and "Good-Bye".
#include <gtest/gtest.h>

#include <filesystem>

#include "console/sim/sim_machine.h"
#include "tests/support/dossier_builder.h"
#include "tests/support/fixture_book.h"
#include "tests/support/launcher_answers.h"
#include "tests/support/programs_in_turn.h"

namespace orvanel::test {
namespace {

TEST(BothPrograms, PlayInTurnFromTheTitleToGoodBye) {
    ScenarioFolder folder;
    // The two mazes that the scripted answers choose.
    folder.writeBook({{1, cornerRouteMaze()}, {7, shortFallMaze()}});
    namespace fs = std::filesystem;
    fs::copy_file(ORVANEL_TITLE_PICTURE, folder.path() / "logo.BAS");
    fs::copy_file(ORVANEL_TITLE_TABLE, folder.path() / "titles");
    // The expected lines further down are built from this same shipped dossier.
    fs::copy_file(shippedDossierPath(), folder.path() / "dossier");

    sim::SimMachine machine;
    std::chrono::hours at{1};
    // Queues keys an hour of virtual time apart. The clock runs on through all the programs, so
    // the whole session is typed before the first one starts and each program takes the keys that
    // fall in its turn.
    auto type = [&](std::string_view keys) {
        for (char key : keys) {
            machine.pressAt(at++, KeyPress{static_cast<std::uint8_t>(key), 0});
        }
    };
    type(LauncherAnswers()
             .spacebar()
             .playerCount(1)
             .markerSpeed(9)
             .scoringMethod(scoring::keepNoScore)
             .fullSound(false)
             .mazeNumber(1)
             .keys());
    // Two literals, because a hex escape takes every hex digit that follows: "\x1b2" would be read
    // as one escape.
    type(
        "\x1b"
        "2");               // the game: Esc, then "(2) Change all game options?"
    type(LauncherAnswers()  // the options kept but the sound
             .keepPlayerCount(1)
             .keepMarkerSpeed()
             .keepScoringMethod()
             .fullSound(true)
             .changeMaze()
             .mazeNumber(7)
             .keys());
    type(
        "\x1b"
        "3");  // the game: Esc, then "(3) Stop playing?"

    std::vector<std::string> dossiersAtStart;
    std::string next{launcherProgram};
    // Five runs are expected; the limit of 8 ends the loop if the programs keep handing over to
    // each other.
    for (int start = 0; start < 8; ++start) {
        const sim::ProgramExit exit = runProgram(machine, folder.path(), next);
        std::string dossier = folder.read("dossier");
        // Read after the run, so this is the first line as the next program will find it.
        dossiersAtStart.push_back(dossier.substr(0, dossier.find('\r')));
        if (exit.kind == sim::ProgramExit::Kind::ended) {
            EXPECT_EQ(exit.exitStatus, 0);
            EXPECT_EQ(exit.report, "");
            break;
        }
        next = exit.program;
    }
    // Four starts for five runs: the first launcher is started by the loop, not by another
    // program.
    EXPECT_EQ(machine.programStarts(),
              (std::vector<std::string>{"game", "`Orvanel", "game", "`Orvanel"}));
    DossierBuilder first = DossierBuilder::shipped();
    first.markerSpeeds({9}).scoringMethod(scoring::keepNoScore).fullSound(false).mazeNumber(1);
    // A copy, since the builder's setters change the object they are called on; the second round
    // differs in sound and maze alone.
    DossierBuilder second = first;
    second.fullSound(true).mazeNumber(7);
    // The game leaves its request in the dossier, and the launcher's next run clears it again.
    EXPECT_EQ(dossiersAtStart,
              (std::vector<std::string>{
                  first.firstLine(),  // the hand-off
                  DossierBuilder(first).returnRequest(request::changeOptions).firstLine(),
                  second.firstLine(),  // the hand-off
                  DossierBuilder(second).returnRequest(request::stopPlaying).firstLine(),
                  second.firstLine(),  // "Good-Bye"
              }));
    // A key left over would mean that a program asked fewer questions than were answered.
    EXPECT_FALSE(machine.keysPending());
}

}  // namespace
}  // namespace orvanel::test
