// One copy of the game to a folder, however it was started: a second copy of either program
// beside a running one says so and ends without touching the terminal or the dossier; the lock
// passes on with the hand-over, and goes with the last program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "tests/reliability/play_on_pty.h"

namespace orvanel::test {
namespace {

using namespace std::chrono_literals;

const std::string enterAlternateScreen = "\x1b[?1049h";
const std::string alreadyRunning = "the game is already running in another terminal";
constexpr int exitAlreadyRunning = 75;

// Starts the program beside the running one and expects it to refuse.
void expectRefused(const PlayOnPty& play, const std::string& program) {
    SCOPED_TRACE(program);
    const std::string dossier = play.folder.read("dossier");
    auto second = play.start(program);
    int status = second->waitForEnd(10s);
    ASSERT_NE(status, -1) << "the second copy plays";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == exitAlreadyRunning) << status;
    EXPECT_NE(second->output().find(program + ": " + alreadyRunning), std::string::npos)
        << second->output();
    EXPECT_EQ(second->output().find(enterAlternateScreen), std::string::npos);
    EXPECT_TRUE(terminal::sameModes(second->modesNow(), second->modesAtStart()));
    EXPECT_EQ(play.folder.read("dossier"), dossier);
}

TEST(FolderLock, ASecondCopyBesideARunningOneSaysSoAndEnds) {
    PlayOnPty play;
    auto first = play.start("Orvanel");
    ASSERT_TRUE(first->waitForOutput(enterAlternateScreen, 10s)) << first->output();
    expectRefused(play, "Orvanel");
    expectRefused(play, "game");

    first->signal(SIGTERM);
    ASSERT_NE(first->waitForEnd(10s), -1);
    auto next = play.start("game");
    EXPECT_TRUE(next->waitForOutput(enterAlternateScreen, 10s)) << "the lock went with the copy";
    next->signal(SIGTERM);
    EXPECT_NE(next->waitForEnd(10s), -1);
}

TEST(FolderLock, TheLockPassesOnWithTheHandOver) {
    PlayOnPty play;
    Dossier dossier;
    play.folder.writeDossier(dossier);
    auto first = play.start("game");
    ASSERT_TRUE(first->waitForOutput(enterAlternateScreen, 10s)) << first->output();
    for (int tries = 0; tries < 50 && !first->waitForOutput("(3) Stop playing?", 200ms); ++tries) {
        first->send("\x1b");
    }
    ASSERT_NE(first->output().find("(3) Stop playing?"), std::string::npos) << first->output();
    std::size_t menuShown = first->output().size();
    first->send("2");  // the game hands over to the launcher for the options
    ASSERT_TRUE(first->waitForOutput("of players?", 10s, menuShown));
    expectRefused(play, "game");
    first->signal(SIGTERM);
    EXPECT_NE(first->waitForEnd(10s), -1);
}

}  // namespace
}  // namespace orvanel::test
