// Each real program ended in the middle of its work by SIGTERM, SIGHUP, SIGINT, SIGQUIT, an
// abort, the terminal closing, or any other signal whose default ends a process: the terminal
// modes are those before the start, the alternate screen is left, the cursor is visible again,
// and no process of the run is left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

#include "tests/reliability/play_on_pty.h"

namespace orvanel::test {
namespace {

using namespace std::chrono_literals;

// xterm's own sequences, as its terminal description gives them.
const std::string enterAlternateScreen = "\x1b[?1049h";
const std::string leaveAlternateScreen = "\x1b[?1049l";
const std::string hideCursor = "\x1b[?25l";
const std::string showCursor = "\x1b[?25h";
const std::string downArrow = "\x1b[B";

constexpr int closeTerminal = 0;  // not a signal: the terminal goes away

struct Program {
    const char* name;
    // What it is doing when it is ended: the title animation, or a run of the marker.
    const char* work;
};

// Brings the program into the middle of its work.
void startWork(terminal::PtyChild& child, const Program& program) {
    if (std::string(program.name) == "Orvanel") {
        ASSERT_TRUE(child.waitForOutput("Serial Number", 10s)) << child.output();
        child.send(" ");
    } else {
        ASSERT_TRUE(child.waitForOutput(enterAlternateScreen, 10s)) << child.output();
        child.waitForOutput("never shown", 700ms);  // the maze drawn, the entrance blinking
        child.send(downArrow);
    }
    child.waitForOutput("never shown", 200ms);
}

// The modes `stty -g` prints are those before the start, the alternate screen is left and the
// cursor shown.
void expectTerminalGivenBack(const terminal::PtyChild& child) {
    EXPECT_TRUE(terminal::sameModes(child.modesNow(), child.modesAtStart()));
    const std::string& output = child.output();
    ASSERT_NE(output.rfind(enterAlternateScreen), std::string::npos);
    EXPECT_GT(output.rfind(leaveAlternateScreen), output.rfind(enterAlternateScreen));
    ASSERT_NE(output.rfind(showCursor), std::string::npos);
    EXPECT_GT(output.rfind(showCursor), output.rfind(hideCursor));
}

TEST(TerminalGivenBack, EveryWayOutOfEitherProgramGivesTheTerminalBack) {
    const Program programs[] = {{"Orvanel", "the title animation"}, {"game", "a run"}};
    const std::pair<int, const char*> endings[] = {
        {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},
        {SIGQUIT, "SIGQUIT"}, {SIGABRT, "SIGABRT"}, {closeTerminal, "the terminal closed"}};
    for (const Program& program : programs) {
        for (auto [ending, endingName] : endings) {
            SCOPED_TRACE(std::string(program.name) + " in " + program.work + ", " + endingName);
            PlayOnPty play;
            auto child = play.start(program.name);
            startWork(*child, program);
            if (ending == closeTerminal) {
                child->closeTerminal();
            } else {
                child->signal(ending);
            }
            int status = child->waitForEnd(10s);
            ASSERT_NE(status, -1) << "still running";
            ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
            EXPECT_EQ(WTERMSIG(status), ending == closeTerminal ? SIGHUP : ending);
            std::this_thread::sleep_for(50ms);
            EXPECT_FALSE(play.processLeft());
            if (ending == closeTerminal) {
                continue;  // nothing is left to read the modes or the output from
            }
            expectTerminalGivenBack(*child);
        }
    }
}

// Every other signal whose default ends a process ends the programs by that same signal, with
// the terminal given back first; a write past the file-size limit and a write to a closed pipe
// are errors of the call instead, so those two signals leave the program playing.
TEST(TerminalGivenBack, EveryOtherEndingSignalGivesTheTerminalBackAndEndsByItself) {
    const std::vector<std::pair<const char*, int>> endings = {
        {"game", SIGUSR1},  {"game", SIGUSR2},  {"game", SIGALRM},    {"game", SIGVTALRM},
        {"game", SIGPROF},  {"game", SIGXCPU},  {"game", SIGIO},      {"game", SIGPWR},
        {"game", SIGRTMIN}, {"game", SIGRTMAX}, {"Orvanel", SIGUSR1}, {"Orvanel", SIGRTMIN}};
    for (auto [name, ending] : endings) {
        SCOPED_TRACE(std::string(name) + ", signal " + std::to_string(ending));
        PlayOnPty play;
        auto child = play.start(name);
        startWork(*child, name == std::string("game") ? Program{"game", "a run"}
                                                      : Program{"Orvanel", "the title animation"});
        child->signal(ending);
        int status = child->waitForEnd(10s);
        ASSERT_NE(status, -1) << "still running";
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), ending);
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(play.processLeft());
        expectTerminalGivenBack(*child);
    }
    for (int ignored : {SIGXFSZ, SIGPIPE}) {
        SCOPED_TRACE("signal " + std::to_string(ignored));
        PlayOnPty play;
        auto child = play.start("game");
        startWork(*child, {"game", "a run"});
        child->signal(ignored);
        EXPECT_EQ(child->waitForEnd(300ms), -1) << "ended by a signal it ignores";
        child->signal(SIGTERM);
        int status = child->waitForEnd(10s);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        expectTerminalGivenBack(*child);
    }
}

}  // namespace
}  // namespace orvanel::test
