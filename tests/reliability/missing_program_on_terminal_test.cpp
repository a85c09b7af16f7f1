// The real programs handing over to a program file that is not beside them: file not found,
// the disk message, and after the Spacebar the players are back where they can go on (the game
// at its menu, the launcher at its first question); nothing is left on the terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "tests/reliability/play_on_pty.h"

namespace orvanel::test {
namespace {

using namespace std::chrono_literals;

const std::string diskMessage = "An error has been detected in the Maze Communications System.";

TEST(MissingProgramOnTerminal, TheGameWithoutTheLauncherComesBackToItsMenu) {
    PlayOnPty play;
    std::filesystem::remove(play.folder.path() / "`Orvanel");
    auto child = play.start("game");
    ASSERT_TRUE(child->waitForOutput("\x1b[?1049h", 10s));
    // Esc at the ready wait until the menu shows (a key pressed while the maze loads is lost).
    for (int tries = 0; tries < 50 && !child->waitForOutput("(3) Stop playing?", 200ms); ++tries) {
        child->send("\x1b");
    }
    ASSERT_NE(child->output().find("(3) Stop playing?"), std::string::npos) << child->output();
    std::size_t menuShown = child->output().size();
    child->send("3");
    ASSERT_TRUE(child->waitForOutput(diskMessage, 10s, menuShown));
    std::size_t messageShown = child->output().size();
    child->send(" ");
    ASSERT_TRUE(child->waitForOutput("Stop playing?", 10s, messageShown)) << "no menu again";
    child->signal(SIGTERM);
    EXPECT_NE(child->waitForEnd(10s), -1);
    EXPECT_FALSE(play.processLeft());
    // The kill writes the dossier once more, without the request, so the next start is fresh.
    EXPECT_EQ(play.folder.readDossier().returnRequest, request::none);
}

TEST(MissingProgramOnTerminal, TheLauncherWithoutTheGameAsksTheOptionsAgain) {
    PlayOnPty play;
    std::filesystem::remove(play.folder.path() / "game");
    // Back from the game to change options (the title and its tune would take seconds): no
    // change but no sound and maze 3; typed ahead, the answers wait their turn.
    Dossier dossier;
    dossier.returnRequest = request::changeOptions;
    play.folder.writeDossier(dossier);
    auto child = play.start("Orvanel");
    ASSERT_TRUE(child->waitForOutput("Do you want to change the number", 10s));
    child->send("nnnny3\r");
    ASSERT_TRUE(child->waitForOutput(diskMessage, 10s)) << child->output();
    std::size_t messageShown = child->output().size();
    child->send(" ");
    ASSERT_TRUE(child->waitForOutput("How many players this session?", 10s, messageShown));
    child->signal(SIGTERM);
    EXPECT_NE(child->waitForEnd(10s), -1);
    EXPECT_FALSE(play.processLeft());
    Dossier written = play.folder.readDossier();
    EXPECT_EQ(written.mazeNumber, 3);
    EXPECT_EQ(written.fullSound, "n");
    EXPECT_EQ(written.returnRequest, request::none);
}

}  // namespace
}  // namespace orvanel::test
