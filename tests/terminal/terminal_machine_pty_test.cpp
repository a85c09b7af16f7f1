// The whole terminal machine on a pseudo-terminal, through the probe program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/scratch_folder.h"
#include "tests/terminal/pty_child.h"

namespace orvanel::terminal {
namespace {

using namespace std::chrono_literals;

// The xterm sequence that returns to the normal screen. Its place in the output shows when the
// terminal was given back.
const std::string leaveAlternateScreen = "\x1b[?1049l";

// The probe runs in a scratch folder of its own, where it keeps its stderr's log.
class ProbeOnPty : public ::testing::Test {
  protected:
    // The working folder belongs to the whole test process, so the old one is kept for TearDown to
    // restore.
    void SetUp() override {
        log_ = folder_.path() / "probe keys";
        before_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
    }
    // Runs before the fixture's members are destroyed, so the process has left the scratch folder
    // by the time folder_ goes.
    void TearDown() override { std::filesystem::current_path(before_); }

    PtyChild::Environment environment(const std::string& term) const {
        // PtyChild unsets the variables with empty values, so an inherited LC_ALL cannot override
        // LANG. Keep LANG second: the glyph test replaces it by index.
        return {{"TERM", term},
                {"LANG", "C.UTF-8"},
                {"LC_ALL", ""},
                {"ESCDELAY", ""},
                {"ALSA_CONFIG_PATH", NULL_SOUND_CONFIG},
                {"ORVANEL_PROBE_LOG", log_.string()}};
    }

    // Gives an empty string if the probe has written no log.
    std::string logText() const {
        std::ifstream file(log_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    ScratchFolder folder_;
    std::filesystem::path before_;
    std::filesystem::path log_;
};

// Each key is logged as two numbers: a plain key has its character code first, as in 113,0 for q,
// and an extended key has 0 and then its scan code, as in 0,72 for the up arrow. The 20 sequences
// and the final q make 21 lines after the monochrome line, in the order sent.
TEST_F(ProbeOnPty, KeysArriveAsPcKeysAndTheTerminalIsGivenBack) {
    PtyChild child(TERMINAL_PROBE_PATH, environment("xterm"));
    ASSERT_TRUE(child.waitForOutput("probe ready", 5s)) << child.output();
    // xterm and tmux: arrows in both cursor modes, the keypad's digits in application mode,
    // editing and function keys
    const std::string sequences[] = {"\x1b[A",   "\x1b[D", "\x1b[C",  "\x1b[B",  "\x1bOA",
                                     "\x1bOD",   "\x1bOC", "\x1bOB",  "\x1bOx",  "\x1bOt",
                                     "\x1bOv",   "\x1bOr", "\x1b[1~", "\x1b[4~", "\x1bOP",
                                     "\x1b[21~", "\x03",   "\r",      "\x7f",    "\x1b"};
    for (const std::string& bytes : sequences) {
        child.send(bytes);
        std::this_thread::sleep_for(40ms);  // a lone Esc is told apart by the pause after it
    }
    child.send("q");
    int status = child.waitForEnd(5s);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(logText(),
              "monochrome 1\n"
              "0,72\n0,75\n0,77\n0,80\n0,72\n0,75\n0,77\n0,80\n56,0\n52,0\n54,0\n50,0\n"
              "0,71\n0,79\n0,59\n0,68\n3,0\n13,0\n8,0\n27,0\n113,0\n");
    // The modes can still be read after the probe has ended because PtyChild keeps its own slave
    // descriptor open.
    EXPECT_TRUE(sameModes(child.modesNow(), child.modesAtStart()));
    // The last leave sequence is the one that counts: "probe done" must follow it, and so land on
    // the user's own screen.
    auto left = child.output().rfind(leaveAlternateScreen);
    ASSERT_NE(left, std::string::npos);
    EXPECT_NE(child.output().find("probe done", left), std::string::npos);
}

TEST_F(ProbeOnPty, CellBytesShowAsGlyphsAndNeverAsControlBytes) {
    struct Case {
        const char* locale;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"C.UTF-8", {"\u263A\u263B", "\u2302\u2588\u2554"}},
        {"C", {" @@****", "^#+"}},
    };
    for (const Case& c : cases) {
        auto environment = this->environment("xterm");
        // Index 1 is the LANG entry of environment(). It decides the locale because LC_ALL is
        // unset.
        environment[1] = {"LANG", c.locale};
        PtyChild child(TERMINAL_PROBE_PATH, environment);
        ASSERT_TRUE(child.waitForOutput("probe ready", 5s)) << c.locale;
        child.send("q");
        // This wait also collects the output sent on the way out, so the byte checks below cover
        // the ending too.
        ASSERT_NE(child.waitForEnd(5s), -1);
        const std::string& output = child.output();
        for (const std::string& text : c.shown) {
            EXPECT_NE(output.find(text), std::string::npos) << c.locale << " " << text;
        }
        // besides the escape sequences, only the line controls curses itself sends
        for (char byte : output) {
            // Where char is signed, a UTF-8 byte such as 0xE2 would be -30 and fail the comparison
            // with 0x20.
            auto code = static_cast<unsigned char>(byte);
            bool allowed =
                code >= 0x20 || code == 0x1b || code == '\r' || code == '\n' || code == '\b';
            EXPECT_TRUE(allowed) << c.locale << " byte " << int(code);
        }
        // In the C locale no byte may have its high bit set, since nothing beyond ASCII can be
        // relied on there.
        if (std::string(c.locale) == "C") {
            EXPECT_EQ(std::count_if(output.begin(), output.end(),
                                    [](char b) { return static_cast<unsigned char>(b) >= 0x80; }),
                      0);
        }
    }
}

// The probe must die of the signal itself and not exit with a code, so that its parent sees the
// true cause, yet the terminal has to be restored first. SIGABRT and SIGSEGV stand for crashes,
// the others for requests to end.
TEST_F(ProbeOnPty, EveryEndingSignalGivesTheTerminalBack) {
    for (int number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGSEGV}) {
        PtyChild child(TERMINAL_PROBE_PATH, environment("xterm"));
        ASSERT_TRUE(child.waitForOutput("probe ready", 5s)) << number;
        child.signal(number);
        int status = child.waitForEnd(5s);
        ASSERT_TRUE(WIFSIGNALED(status)) << number << " status " << status;
        EXPECT_EQ(WTERMSIG(status), number);
        EXPECT_TRUE(sameModes(child.modesNow(), child.modesAtStart())) << number;
        EXPECT_NE(child.output().rfind(leaveAlternateScreen), std::string::npos) << number;
    }
}

TEST_F(ProbeOnPty, CtrlBackslashStillQuitsAtOnce) {
    PtyChild child(TERMINAL_PROBE_PATH, environment("xterm"));
    ASSERT_TRUE(child.waitForOutput("probe ready", 5s));
    // This is the byte of Ctrl+\, typed and not sent with kill. It becomes SIGQUIT only if the
    // probe leaves the terminal's quit key working, unlike Ctrl+C, which the first test sees
    // arrive as the key 3,0.
    child.send("\x1c");
    int status = child.waitForEnd(5s);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGQUIT);
    EXPECT_TRUE(sameModes(child.modesNow(), child.modesAtStart()));
}

// The probe starts a second program on the same terminal. The log's second "monochrome 1" comes
// from that program's start, and the single q goes to it.
TEST_F(ProbeOnPty, HandOverStaysOnTheAlternateScreen) {
    auto environment = this->environment("xterm");
    environment.emplace_back("ORVANEL_PROBE_HAND_OVER", "terminal_probe");
    PtyChild child(TERMINAL_PROBE_PATH, environment);
    ASSERT_TRUE(child.waitForOutput("probe ready", 5s));
    std::size_t firstReady = child.output().find("probe ready");
    // Searching from one past the first match means only the second program's "probe ready" can
    // satisfy this wait.
    ASSERT_TRUE(child.waitForOutput("probe ready", 5s, firstReady + 1)) << child.output();
    child.send("q");
    int status = child.waitForEnd(5s);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(logText(), "monochrome 1\nhanding over\nmonochrome 1\n113,0\n");
    // This finds the first leave sequence. One sent between the two programs would come before the
    // last "probe ready" and fail the check.
    std::size_t left = child.output().find(leaveAlternateScreen);
    EXPECT_GT(left, child.output().rfind("probe ready")) << "the shell's screen flashed";
    // entering the alternate screen again would save its cursor over the user's
    const std::string enterAlternateScreen = "\x1b[?1049h";
    // One enter sequence has to serve both programs, so the search for another starts just after
    // it and must find nothing.
    std::size_t entered = child.output().find(enterAlternateScreen);
    ASSERT_NE(entered, std::string::npos);
    EXPECT_EQ(child.output().find(enterAlternateScreen, entered + 1), std::string::npos);
    EXPECT_TRUE(sameModes(child.modesNow(), child.modesAtStart()));
}

// What a library prints on stderr while the screen is held goes to the log beside the data
// files, a start that failed included; the report at the end comes on the terminal.
TEST_F(ProbeOnPty, StderrGoesToTheLogUntilTheTerminalIsGivenBack) {
    namespace fs = std::filesystem;
    fs::copy_file(TERMINAL_PROBE_PATH, folder_.path() / "terminal_probe");
    folder_.write("not a program", "no program at all\n");
    // The execute permission is there, so it is the file's content and not its mode that makes the
    // start fail.
    fs::permissions(folder_.path() / "not a program", fs::perms::owner_all);
    auto environment = this->environment("xterm");
    environment.emplace_back("ORVANEL_PROBE_HAND_OVER", "not a program");
    environment.emplace_back("ORVANEL_PROBE_NOISE", "ALSA lib noise");
    PtyChild child((folder_.path() / "terminal_probe").string(), environment);
    ASSERT_TRUE(child.waitForOutput("probe ready", 5s)) << child.output();
    // This text never comes, so the call reads output for the full 200 ms and gives the failed
    // start time to finish before the key is sent. Its result is ignored on purpose.
    child.waitForOutput("never shown", 200ms);
    child.send("q");
    int status = child.waitForEnd(5s);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // The probe goes on after the failed start: it still reads the q and ends normally.
    EXPECT_EQ(logText(), "monochrome 1\nhanding over\nstart failed\n113,0\n");
    EXPECT_EQ(child.output().find("noise"), std::string::npos) << child.output();
    EXPECT_GT(child.output().find("probe done"), child.output().rfind(leaveAlternateScreen));
    // The second line shows that stderr still goes to the log after a start has failed, and not
    // back to the held screen.
    EXPECT_EQ(folder_.read("orvanel.log"),
              "ALSA lib noise at the start\nALSA lib noise after the failed start\n");
    auto permissions = fs::status(folder_.path() / "orvanel.log").permissions();
    // Only the owner may have rights to the log: mode 0600 leaves nothing under this mask, while
    // 0644 would leave 044.
    EXPECT_EQ(permissions & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

// The keypad stays in numeric mode, so with Num Lock on it types digits in every terminal; in
// application mode (a terminal left so) its digits still read as digits.
TEST_F(ProbeOnPty, TheKeypadIsLeftInNumericMode) {
    // This sequence switches a keypad to application mode, so it must appear nowhere in the
    // output.
    const std::string keypadTransmit = "\x1b=";
    PtyChild child(TERMINAL_PROBE_PATH, environment("xterm"));
    ASSERT_TRUE(child.waitForOutput("probe ready", 5s));
    child.send("\x1bOx\x1bOr8");  // keypad 8 and 2 in application mode, then a plain 8
    child.send("q");
    ASSERT_NE(child.waitForEnd(5s), -1);
    // The keypad's 8 and the plain 8 both give 56,0, so the program cannot tell them apart.
    EXPECT_EQ(logText(), "monochrome 1\n56,0\n50,0\n56,0\n113,0\n");
    EXPECT_EQ(child.output().find(keypadTransmit), std::string::npos);
}

// A vt100 has padding in its capabilities ("$<2>"), which only curses' own output acts on.
TEST_F(ProbeOnPty, AFatalSignalSendsNoPaddingAsText) {
    PtyChild child(TERMINAL_PROBE_PATH, environment("vt100"));
    ASSERT_TRUE(child.waitForOutput("probe ready", 5s)) << child.output();
    child.signal(SIGQUIT);  // given back by the bytes kept for a fatal signal
    int status = child.waitForEnd(5s);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(child.output().find("$<"), std::string::npos) << "padding sent as text";
    EXPECT_TRUE(sameModes(child.modesNow(), child.modesAtStart()));
}

// Without a usable screen the probe falls back to plain lines: it still reads the key, logs
// monochrome 0, and ends with status 1 and a note naming the terminal type. No escape byte may be
// sent, as such a terminal would show it as text.
TEST_F(ProbeOnPty, TerminalsWithoutCursorAddressingGetPlainLines) {
    struct Case {
        const char* term;
        int exitStatus;
        const char* note;
    };
    // Only the "vt52" note is given up to its final full stop; the others are matched by their
    // opening words. In the last case each control byte becomes one question mark: ESC, BEL, ESC
    // and the byte 0x9b, while the printable characters between them stay.
    const Case cases[] = {
        {"dumb", 1, "The terminal type \"dumb\" cannot put the cursor anywhere"},
        {"vt52", 1,
         "The terminal type \"vt52\" cannot put the cursor anywhere or show reverse and bright "
         "text, which the game's screens need; play in a terminal that can, such as xterm."},
        {"no-such-terminal", 1, "The terminal type \"no-such-terminal\" is not known"},
        // a type holding control bytes must not change the user's terminal when it is named
        {"\x1b]2;x\a\x1b[2J\x9b", 1, "The terminal type \"?]2;x??[2J?\" is not known"},
    };
    for (const Case& c : cases) {
        // The cases share one log path, so the lines of the case before must go. In the first case
        // there is no file, and remove then simply returns false.
        std::filesystem::remove(log_);
        PtyChild child(TERMINAL_PROBE_PATH, environment(c.term));
        // With the terminal's starting modes a newline written by the program arrives here as
        // \r\n.
        ASSERT_TRUE(child.waitForOutput("probe ready\r\n", 5s)) << c.term << child.output();
        child.send("q");
        int status = child.waitForEnd(5s);
        ASSERT_TRUE(WIFEXITED(status)) << c.term;
        EXPECT_EQ(WEXITSTATUS(status), c.exitStatus) << c.term;
        EXPECT_EQ(logText(), "monochrome 0\n113,0\n") << c.term;
        EXPECT_EQ(child.output().find('\x1b'), std::string::npos) << c.term;
        EXPECT_NE(child.output().find(c.note), std::string::npos) << c.term;
        EXPECT_TRUE(sameModes(child.modesNow(), child.modesAtStart())) << c.term;
    }
}

TEST_F(ProbeOnPty, ASmallTerminalGetsANoticeUntilItIsEnlarged) {
    PtyChild child(TERMINAL_PROBE_PATH, environment("xterm"));
    ASSERT_TRUE(child.waitForOutput("probe ready", 5s));
    // Waits below search only from this mark, since the "probe ready" already collected would
    // satisfy the later one at once.
    std::size_t mark = child.output().size();
    // resize takes rows first, while the notice names columns first, so this is "60 by 20".
    child.resize(20, 60);
    ASSERT_TRUE(child.waitForOutput("this one has 60 by 20", 5s, mark))
        << child.output().substr(mark);
    ASSERT_TRUE(child.waitForOutput("Please make the window 5 lines taller and 20 columns wider.",
                                    5s, mark));
    // Pairs are rows, then columns. The last, 24 by 80, is one line short, so the notice must
    // still be there after the two tiny sizes.
    for (auto [rows, columns] : {std::pair{1, 1}, std::pair{3, 7}, std::pair{24, 80}}) {
        mark = child.output().size();
        child.resize(rows, columns);
        std::string size = std::to_string(columns) + " by " + std::to_string(rows);
        // "this one has 80 by 24" is 21 characters long, so at 1 or 7 columns it cannot appear in
        // one piece and there is no text to wait for.
        if (columns >= 30) {
            ASSERT_TRUE(child.waitForOutput("this one has " + size, 5s, mark)) << size;
        } else {
            std::this_thread::sleep_for(100ms);  // too narrow to read the notice: no crash
        }
    }
    mark = child.output().size();
    child.resize(25, 80);
    // The full size must bring the whole screen back, including text that was drawn before the
    // notice covered it.
    ASSERT_TRUE(child.waitForOutput("probe ready", 5s, mark)) << "not drawn again";
    child.send("q");
    int status = child.waitForEnd(5s);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// 80 x 24 is asked once to grow; the notice shows only where it did not.
TEST_F(ProbeOnPty, ATerminalOneLineShortIsAskedToGrow) {
    // The xterm request to resize the window, with 25 rows before 80 columns.
    const std::string grow = "\x1b[8;25;80t";
    {
        // The inner block ends this child before the second starts. It gets no q, so the
        // destructor kills it.
        PtyChild child(TERMINAL_PROBE_PATH, environment("xterm"), {}, {24, 80});
        ASSERT_TRUE(child.waitForOutput(grow, 5s)) << child.output();
        child.resize(25, 80);  // as a terminal that can grow does
        ASSERT_TRUE(child.waitForOutput("probe ready", 5s));
        EXPECT_EQ(child.output().find("Please make the window"), std::string::npos);
        // The search starts one past the first request, so a second request, even after the
        // resize, would be found.
        EXPECT_EQ(child.output().find(grow, child.output().find(grow) + 1), std::string::npos);
    }
    // Nobody answers the request this time, so the size stays at 24 rows and the notice has to
    // follow.
    PtyChild child(TERMINAL_PROBE_PATH, environment("xterm"), {}, {24, 80});
    ASSERT_TRUE(child.waitForOutput("this one has 80 by 24", 5s)) << child.output();
    EXPECT_TRUE(child.waitForOutput("Please make the window one line taller.", 5s));
    // Both texts were found or waited for above, so this compares only their order: the request
    // goes out before the notice.
    EXPECT_LT(child.output().find(grow), child.output().find("this one has"));
}

// While the notice hides the screen no wait ends and no key acts; both go on once it shows.
TEST_F(ProbeOnPty, NothingRunsUnseenWhileTheNoticeHidesTheScreen) {
    PtyChild child(TERMINAL_PROBE_PATH, environment("xterm"));
    ASSERT_TRUE(child.waitForOutput("probe ready", 5s));
    std::size_t mark = child.output().size();
    child.resize(20, 70);
    ASSERT_TRUE(child.waitForOutput("this one has 70 by 20", 5s, mark));
    // Both keys are typed while the notice is up. They must be kept in order, not dropped: a is
    // logged as 97,0 and q as 113,0 once the screen is back.
    child.send("aq");
    std::this_thread::sleep_for(300ms);
    // The log still has only its opening line, though the keys were sent 300 ms earlier.
    EXPECT_EQ(logText(), "monochrome 1\n") << "a key acted unseen";
    mark = child.output().size();
    child.resize(25, 80);
    ASSERT_TRUE(child.waitForOutput("probe ready", 5s, mark));
    // No second q is sent, so the probe can end only through the one typed under the notice.
    int status = child.waitForEnd(5s);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(logText(), "monochrome 1\n97,0\n113,0\n");
}

TEST_F(ProbeOnPty, ALostTerminalEndsTheProgram) {
    PtyChild child(TERMINAL_PROBE_PATH, environment("xterm"));
    ASSERT_TRUE(child.waitForOutput("probe ready", 5s));
    // The probe leads its own session on this terminal, so the hang-up reaches it as SIGHUP.
    child.closeTerminal();
    int status = child.waitForEnd(5s);
    // -1 means the time ran out and is not a wait status, so it is ruled out before the macros
    // take it apart.
    ASSERT_NE(status, -1) << "still running after its terminal went away";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
}

TEST(ProbeWithoutTerminal, SaysSoInOneLineAndFails) {
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    pid_t pid = fork();
    if (pid == 0) {
        // Input and output go to /dev/null, which is no terminal, and only stderr goes to the
        // pipe, so the text read below is just what the probe reports as an error.
        int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, 0);
        dup2(nothing, 1);
        dup2(errors[1], 2);
        // execl takes a variable argument list, so the closing null needs the cast to be passed as
        // a pointer to char.
        execl(TERMINAL_PROBE_PATH, TERMINAL_PROBE_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    // The read loop ends only when every write end is closed, so the parent must give up its own
    // copy first.
    close(errors[1]);
    std::string text;
    char buffer[512];
    ssize_t count;
    // Reading to the end before waitpid means the probe cannot get stuck on a full pipe while the
    // test waits for it to exit.
    while ((count = read(errors[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    close(errors[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    // One newline in all means one line: a second message, from the probe or from a library it
    // uses, would fail here.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("needs a terminal"), std::string::npos) << text;
}

}  // namespace
}  // namespace orvanel::terminal
