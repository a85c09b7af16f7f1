// Both programs in turn on one simulated machine, handing over through sim::ProgramExit: the
// launcher, the game, the launcher again to change options and maze, the game, and "Good-Bye".
#include <gtest/gtest.h>

#include <filesystem>

#include "console/sim/sim_machine.h"
#include "tests/support/fixture_book.h"
#include "tests/support/programs_in_turn.h"

namespace orvanel::test {
namespace {

TEST(BothPrograms, PlayInTurnFromTheTitleToGoodBye) {
    ScenarioFolder folder;
    folder.writeBook({{1, cornerRouteMaze()}, {7, shortFallMaze()}});
    namespace fs = std::filesystem;
    fs::copy_file(ORVANEL_TITLE_PICTURE, folder.path() / "logo.BAS");
    fs::copy_file(ORVANEL_TITLE_TABLE, folder.path() / "titles");
    fs::copy_file(ORVANEL_SHIPPED_DOSSIER, folder.path() / "dossier");

    sim::SimMachine machine;
    std::chrono::hours at{1};
    auto type = [&](std::string_view keys) {
        for (char key : keys) {
            machine.pressAt(at++, KeyPress{static_cast<std::uint8_t>(key), 0});
        }
    };
    type(" 193n1\r");  // the launcher: one player at speed 9, no score, no sound, maze 1
    type(
        "\x1b"
        "2");          // the game: Esc, then "(2) Change all game options?"
    type("nnnyy7\r");  // the launcher: options kept but sound, maze 7
    type(
        "\x1b"
        "3");  // the game: Esc, then "(3) Stop playing?"

    std::vector<std::string> dossiersAtStart;
    std::string next{launcherProgram};
    for (int start = 0; start < 8; ++start) {
        const sim::ProgramExit exit = runProgram(machine, folder.path(), next);
        std::string dossier = folder.read("dossier");
        dossiersAtStart.push_back(dossier.substr(0, dossier.find('\r')));
        if (exit.kind == sim::ProgramExit::Kind::ended) {
            EXPECT_EQ(exit.exitStatus, 0);
            EXPECT_EQ(exit.report, "");
            break;
        }
        next = exit.program;
    }
    EXPECT_EQ(machine.programStarts(),
              (std::vector<std::string>{"game", "`Orvanel", "game", "`Orvanel"}));
    EXPECT_EQ(dossiersAtStart, (std::vector<std::string>{
                                   "0,1,9,5,5,5,5,5,5,5,3,1,\"n\"",  // the launcher hands off
                                   "1,1,9,5,5,5,5,5,5,5,3,1,\"n\"",  // the game asks for options
                                   "0,1,9,5,5,5,5,5,5,5,3,7,\"y\"",  // the launcher hands off
                                   "2,1,9,5,5,5,5,5,5,5,3,7,\"y\"",  // the game asks to stop
                                   "0,1,9,5,5,5,5,5,5,5,3,7,\"y\"",  // "Good-Bye"
                               }));
    EXPECT_FALSE(machine.keysPending());
}

}  // namespace
}  // namespace orvanel::test
