// The attributes the cell writer leaves set between its updates never reach what curses draws
// or what the shell writes after the program: they are put back to normal before curses draws
// the whole screen (after a resize, for the size notice) and whenever the terminal is given back.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/reliability/play_on_pty.h"
#include "tests/terminal/emulated_screen.h"

namespace orvanel::test {
namespace {

using namespace std::chrono_literals;
using terminal::EmulatedScreen;

const std::string enterAlternateScreen = "\x1b[?1049h";
const std::string leaveAlternateScreen = "\x1b[?1049l";
const std::string clearScreen = "\x1b[H\x1b[2J";  // xterm's
constexpr EmulatedScreen::Look normalLook{};
// Where "Good-Bye" starts on a terminal of 100 x 30, the screen in its middle.
constexpr int goodByeRow = 14;
constexpr int goodByeColumn = 47;

// The game at its first ready wait, the maze drawn and the entrance blinking, so that the
// cell writer has sent the last changes.
void bringToReadyWait(terminal::PtyChild& child) {
    ASSERT_TRUE(child.waitForOutput(enterAlternateScreen, 10s)) << child.output();
    child.waitForOutput("never shown", 1s);
}

// Feeds the output from `from` up to (not including) `to` into the screen.
void feed(EmulatedScreen& screen, const std::string& output, std::size_t from, std::size_t to) {
    screen.feed(std::string_view(output).substr(from, to - from));
}

TEST(NothingLeftBehind, AResizeAtTheReadyWaitRedrawsFromNormalAttributes) {
    PlayOnPty play;
    auto child = play.start("game");  // on 100 x 30, the screen in the middle
    bringToReadyWait(*child);
    EmulatedScreen screen(30, 100);
    std::size_t resizedAt = child->output().size();
    feed(screen, child->output(), 0, resizedAt);
    ASSERT_FALSE(screen.pen() == normalLook) << "the writer left nothing set to test with";

    // Too small: the notice, in the terminal's own colours.
    child->resize(20, 60);
    ASSERT_TRUE(child->waitForOutput("this one has 60 by 20", 5s, resizedAt));
    std::size_t cleared = child->output().find(clearScreen, resizedAt);
    ASSERT_NE(cleared, std::string::npos);
    feed(screen, child->output(), resizedAt, cleared);
    EXPECT_EQ(screen.pen(), normalLook) << "curses cleared in the writer's attributes";
    screen.resize(20, 60);
    std::size_t noticeAt = child->output().size();
    feed(screen, child->output(), cleared, noticeAt);
    ASSERT_EQ(screen.character(1, 1), U'T');
    for (int column = 1; column <= 20; ++column) {
        ASSERT_EQ(screen.look(1, column), normalLook) << "the notice's column " << column;
    }

    // Large enough again: the maze drawn whole, its corner wall as the wall beside it.
    child->resize(25, 80);
    screen.resize(25, 80);
    child->waitForOutput("never shown", 1s, noticeAt);
    feed(screen, child->output(), noticeAt, child->output().size());
    EXPECT_FALSE(screen.look(1, 1).reverse) << "the corner wall in reverse video";
    EXPECT_EQ(screen.look(1, 1), screen.look(1, 3));
    EXPECT_EQ(screen.character(1, 1), screen.character(1, 3));

    // Resized while the maze shows: the same from the writer's last change.
    std::size_t mark = child->output().size();
    child->send("\x1b[B");  // the run starts, so the writer sends again
    child->waitForOutput("never shown", 300ms, mark);
    mark = child->output().size();
    feed(screen, child->output(), noticeAt, mark);
    child->resize(26, 80);
    child->waitForOutput("never shown", 300ms, mark);
    cleared = child->output().find(clearScreen, mark);
    ASSERT_NE(cleared, std::string::npos) << "no redraw after the resize";
    screen.resize(26, 80);
    feed(screen, child->output(), mark, cleared);
    EXPECT_EQ(screen.pen(), normalLook) << "curses cleared in the writer's attributes";
    feed(screen, child->output(), cleared, child->output().size());
    EXPECT_FALSE(screen.look(1, 1).reverse) << "the corner wall in reverse video";
    EXPECT_EQ(screen.look(1, 1), screen.look(1, 3));

    child->signal(SIGTERM);
    EXPECT_NE(child->waitForEnd(10s), -1);
}

// Where the terminal has no alternate screen to leave (the Linux console; GNU screen, whose
// alternate screen is off unless it is asked for), what the shell writes next is in the
// terminal's own attributes and colours, however the program ended.
TEST(NothingLeftBehind, TheShellWritesOnInItsOwnColoursAfterEitherProgram) {
    enum class Way { goodBye, sigterm, sigquit };
    struct Case {
        const char* term;
        const char* program;
        Way way;
        const char* name;
    };
    const Case cases[] = {
        {"linux", "Orvanel", Way::goodBye, "linux, the launcher's Good-Bye"},
        {"screen", "Orvanel", Way::goodBye, "screen, the launcher's Good-Bye"},
        {"linux", "game", Way::sigterm, "linux, SIGTERM at the ready wait"},
        {"screen", "game", Way::sigterm, "screen, SIGTERM at the ready wait"},
        {"linux", "game", Way::sigquit, "linux, Ctrl+\\ at the ready wait"},
    };
    const std::string shellText = "shell writes on";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayOnPty play;
        play.term = c.term;
        if (c.way == Way::goodBye) {
            Dossier dossier;
            dossier.returnRequest = request::stopPlaying;
            play.folder.writeDossier(dossier);
        }
        // The shell lets the signals pass it by; the program takes them as its own.
        auto child = play.startInShell("trap '' TERM QUIT; ./" + std::string(c.program) +
                                       "; printf '" + shellText + "'");
        if (c.way == Way::sigterm) {
            child->waitForOutput("never shown", 1500ms);
            ::kill(-child->pid(), SIGTERM);  // the terminal's process group, the shell's own
        }
        if (c.way == Way::sigquit) {
            child->waitForOutput("never shown", 1500ms);
            child->send("\x1c");
        }
        ASSERT_TRUE(child->waitForOutput(shellText, 15s)) << child->output();
        std::string output = child->output();
        EmulatedScreen screen(30, 100);
        std::size_t shellAt = output.find(shellText);
        // GNU screen on its defaults passes no alternate screen on.
        for (const std::string& dropped : {enterAlternateScreen, leaveAlternateScreen}) {
            for (std::size_t found = output.find(dropped); found < shellAt;
                 found = output.find(dropped)) {
                output.erase(found, dropped.size());
                shellAt -= dropped.size();
            }
        }
        feed(screen, output, 0, shellAt);
        EXPECT_EQ(screen.pen(), normalLook);
        if (c.way == Way::goodBye) {
            // the launcher's last screen is blank: "Good-Bye", in the middle, is gone
            EXPECT_NE(screen.character(goodByeRow, goodByeColumn), U'G');
        }
    }
}

}  // namespace
}  // namespace orvanel::test
