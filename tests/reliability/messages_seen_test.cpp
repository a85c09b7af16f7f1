// A message the programs show while they write the dossier and start the other program reaches
// the terminal and stays there long enough to be read.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>

#include "tests/reliability/play_on_pty.h"
#include "tests/support/launcher_answers.h"

namespace orvanel::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(MessagesSeen, HangOnIsShownAQuarterSecondBeforeTheGameTakesOver) {
    PlayOnPty play;
    Dossier dossier;
    dossier.returnRequest = request::changeOptions;
    dossier.mazeNumber = 12;
    play.folder.writeDossier(dossier);
    auto child = play.start("Orvanel");
    ASSERT_TRUE(child->waitForOutput("Do you want to change the number", 10s));
    // No to players, speed, scoring, sound and maze: the launcher returns to the maze.
    child->send(LauncherAnswers()
                    .keepPlayerCount(1)
                    .keepMarkerSpeed()
                    .keepScoringMethod()
                    .fullSound(false)
                    .keepMaze()
                    .keys());
    ASSERT_TRUE(child->waitForOutput("Hang on!  We are returning to Maze 12.", 10s))
        << "never painted";
    auto shown = Clock::now();
    // The hand-over clears the screen and draws its four full blocks at the corners.
    const std::string fullBlock = "\u2588";
    std::size_t message = child->output().find("Hang on!");
    ASSERT_TRUE(child->waitForOutput(fullBlock, 5s, message));
    EXPECT_GE(Clock::now() - shown, 200ms) << "replaced before it could be read";
    child->waitForOutput("\x01never", 1s, child->output().size());  // the game settles
    child->signal(SIGTERM);
    EXPECT_NE(child->waitForEnd(10s), -1);
}

}  // namespace
}  // namespace orvanel::test
