// The real game stopped from outside while the shell takes the terminal back, then continued in
// the foreground: it takes its own modes again and draws the whole screen over what the shell
// wrote, and gives the terminal back as the user had it. SIGSTOP stands for SIGTTIN and SIGTTOU
// too, which the system would not deliver here: the game leads a session of its own, whose
// process group no shell watches, and such a group is never stopped by them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "tests/reliability/play_on_pty.h"

namespace orvanel::test {
namespace {

using namespace std::chrono_literals;

const std::string enterAlternateScreen = "\x1b[?1049h";
const std::string clearScreen = "\x1b[H\x1b[2J";  // xterm's

TEST(JobControl, AStopFromOutsideThenTheForegroundGivesTheGameItsModesAndScreen) {
    {
        PlayOnPty play;
        auto child = play.start("game");
        ASSERT_TRUE(child->waitForOutput(enterAlternateScreen, 10s)) << child->output();
        child->waitForOutput("never shown", 500ms);
        const termios gameModes = child->modesNow();
        child->signal(SIGSTOP);
        ASSERT_TRUE(waitForProcessState(child->pid(), 'T'));
        child->setModes(child->modesAtStart());  // the shell's cooked modes, its echo on
        const std::size_t beforeContinue = child->output().size();

        child->signal(SIGCONT);

        EXPECT_TRUE(child->waitForOutput(clearScreen, 5s, beforeContinue))
            << "the screen was not drawn again";
        EXPECT_TRUE(terminal::sameModes(child->modesNow(), gameModes));
        child->signal(SIGTERM);
        ASSERT_NE(child->waitForEnd(10s), -1);
        EXPECT_TRUE(terminal::sameModes(child->modesNow(), child->modesAtStart()));
    }
}

}  // namespace
}  // namespace orvanel::test
