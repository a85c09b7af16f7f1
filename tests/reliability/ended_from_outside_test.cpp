// The real game ended from outside: a closed terminal or a kill keeps the session's dossier for a
// fresh start, a file-size limit makes the save fail cleanly instead of killing the game, and a
// copy in the background of a shell, or stopped by job control, ends on SIGTERM with the terminal
// as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/reliability/play_on_pty.h"

namespace orvanel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string enterAlternateScreen = "\x1b[?1049h";
const std::string leaveAlternateScreen = "\x1b[?1049l";
constexpr int closeTerminal = 0;  // not a signal: the terminal goes away
constexpr int shellTermination = 128 + SIGTERM;

// A dossier the game has not written: a request for the launcher and a score of its own.
Dossier sessionDossier() {
    Dossier dossier;
    dossier.returnRequest = request::changeOptions;
    dossier.highScores(1, 1) = 4321;
    dossier.initials(1, 1) = "ZED";
    return dossier;
}

// Files of the scratch folder other than those it was given: a temporary file left behind.
std::vector<std::string> strayFiles(const ScenarioFolder& folder) {
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(".")) {
            stray.push_back(name);
        }
    }
    return stray;
}

// The maze drawn and its entrance blinking: the game waits for the start of a run.
void waitForTheMaze(terminal::PtyChild& child) {
    ASSERT_TRUE(child.waitForOutput(enterAlternateScreen, 10s)) << child.output();
    child.waitForOutput("never shown", 700ms);
}

// The pid a shell command line printed as "pid=N".
int printedPid(terminal::PtyChild& child) {
    if (!child.waitForOutput("pid=", 10s) ||
        !child.waitForOutput("\n", 10s, child.output().find("pid="))) {
        return -1;
    }
    return std::stoi(child.output().substr(child.output().find("pid=") + 4));
}

TEST(EndedFromOutside, AHangUpOrAKillWritesTheDossierForAFreshStart) {
    const std::pair<int, const char*> endings[] = {{SIGHUP, "SIGHUP"},
                                                   {SIGTERM, "SIGTERM"},
                                                   {closeTerminal, "the terminal closed"},
                                                   {SIGINT, "SIGINT, which only ends"}};
    for (auto [ending, endingName] : endings) {
        SCOPED_TRACE(endingName);
        PlayOnPty play;
        play.folder.writeDossier(sessionDossier());
        auto child = play.start("game");
        waitForTheMaze(*child);
        if (ending == closeTerminal) {
            child->closeTerminal();
        } else {
            child->signal(ending);
        }
        int status = child->waitForEnd(10s);
        ASSERT_NE(status, -1) << "still running";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == (ending ? ending : SIGHUP));
        Dossier written = play.folder.readDossier();
        EXPECT_EQ(written.returnRequest, ending == SIGINT ? request::changeOptions : request::none);
        EXPECT_EQ(written.highScores(1, 1), 4321);
        EXPECT_EQ(written.initials(1, 1), "ZED");
        EXPECT_TRUE(strayFiles(play.folder).empty());
    }
}

// A terminal that stops reading fills up and holds the game in a write. Every signal that ends
// the game still ends it at once, with the terminal's modes given back, and a hang-up or a kill
// still keeps the session's dossier.
TEST(EndedFromOutside, ATerminalThatStopsReadingHoldsNoSignalBack) {
    const std::pair<int, bool> endings[] = {
        {SIGTERM, true}, {SIGHUP, true}, {SIGINT, false}, {SIGUSR1, false}, {SIGQUIT, false}};
    for (auto [ending, saves] : endings) {
        SCOPED_TRACE(ending);
        PlayOnPty play;
        play.folder.writeDossier(sessionDossier());
        const std::string before = play.folder.read("dossier");
        auto child = play.start("game");
        waitForTheMaze(*child);
        // Each new size draws the whole screen again, and nobody reads it any more.
        for (int resize = 0; resize < 40; ++resize) {
            child->resize(30 + resize % 2, 100);
            std::this_thread::sleep_for(10ms);
        }
        child->signal(ending);
        int status = child->waitForEndUnread(10s);
        ASSERT_NE(status, -1) << "held by the terminal";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ending) << status;
        EXPECT_TRUE(terminal::sameModes(child->modesNow(), child->modesAtStart()));
        if (saves) {
            EXPECT_EQ(play.folder.readDossier().returnRequest, request::none);
            EXPECT_EQ(play.folder.readDossier().highScores(1, 1), 4321);
        } else {
            EXPECT_EQ(play.folder.read("dossier"), before);
        }
    }
}

// Under a file-size limit of nothing at all the sound device's writes (ALSA's file device) and
// the dossier's write both fail with EFBIG: the game starts all the same, leaving through the
// menu is disk full (the disk message, and the game goes on), the save on a kill fails silently,
// and neither leaves a temporary file or touches the old dossier.
TEST(EndedFromOutside, UnderAFileSizeLimitEveryWriteFailsCleanly) {
    PlayOnPty play;
    play.folder.writeDossier(sessionDossier());
    play.folder.write("sound.conf",
                      "pcm.default { type file slave.pcm { type null } file \"sound.raw\" }\n");
    const std::string before = play.folder.read("dossier");
    auto child = play.startInShell("ulimit -f 0; ALSA_CONFIG_PATH=sound.conf exec ./game");
    waitForTheMaze(*child);
    for (int tries = 0; tries < 50 && !child->waitForOutput("(3) Stop playing?", 200ms); ++tries) {
        child->send("\x1b");
    }
    ASSERT_NE(child->output().find("(3) Stop playing?"), std::string::npos) << child->output();
    std::size_t menuShown = child->output().size();
    child->send("3");
    EXPECT_TRUE(child->waitForOutput("An error has been detected", 10s, menuShown))
        << child->output().substr(menuShown);
    EXPECT_EQ(child->waitForEnd(10ms), -1) << "the game ended";
    EXPECT_EQ(play.folder.read("dossier"), before);
    EXPECT_TRUE(strayFiles(play.folder).empty());
    child->signal(SIGTERM);
    int status = child->waitForEnd(10s);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    EXPECT_EQ(play.folder.read("dossier"), before);
    EXPECT_TRUE(strayFiles(play.folder).empty());
    EXPECT_TRUE(terminal::sameModes(child->modesNow(), child->modesAtStart()));
}

// Started with & from a shell with job control: the game waits for the foreground, not
// stopped (a stopped process could not end on SIGTERM) and without touching the terminal;
// SIGTERM ends it at once.
TEST(EndedFromOutside, ACopyStartedInTheBackgroundEndsOnSigterm) {
    PlayOnPty play;
    auto child = play.startInShell("set -m; ./game & echo pid=$!; wait -f $!; echo status=$?");
    int pid = printedPid(*child);
    ASSERT_GT(pid, 0) << child->output();
    child->waitForOutput("never shown", 500ms);
    EXPECT_NE(processState(pid), 'T') << "stopped in the background";
    EXPECT_NE(processState(pid), 0) << "ended in the background";
    kill(pid, SIGTERM);
    EXPECT_TRUE(child->waitForOutput("status=" + std::to_string(shellTermination), 10s))
        << child->output();
    EXPECT_NE(child->waitForEnd(10s), -1);
    EXPECT_FALSE(play.processLeft());
    EXPECT_TRUE(terminal::sameModes(child->modesNow(), child->modesAtStart()));
    EXPECT_EQ(child->output().find(enterAlternateScreen), std::string::npos);
}

// In the foreground of a shell, stopped in the middle of a run, so that the shell takes the
// terminal back; then SIGTERM and SIGCONT, as the shell's kill sends them to a stopped job. The
// game, now in the background, still gives the terminal back and ends, its dossier written.
TEST(EndedFromOutside, ACopyStoppedByJobControlEndsOnSigterm) {
    PlayOnPty play;
    play.folder.writeDossier(sessionDossier());
    auto child = play.startInShell(
        "set -m; ./game & pid=$!; echo pid=$pid; fg %1 >/dev/null; wait -f $pid; "
        "echo status=$?");
    int pid = printedPid(*child);
    ASSERT_GT(pid, 0) << child->output();
    waitForTheMaze(*child);
    kill(pid, SIGSTOP);
    ASSERT_TRUE(waitForProcessState(pid, 'T'));
    std::this_thread::sleep_for(100ms);  // the shell takes the terminal back
    kill(pid, SIGTERM);
    kill(pid, SIGCONT);
    EXPECT_TRUE(child->waitForOutput("status=" + std::to_string(shellTermination), 10s))
        << child->output();
    EXPECT_NE(child->waitForEnd(10s), -1);
    EXPECT_FALSE(play.processLeft());
    EXPECT_TRUE(terminal::sameModes(child->modesNow(), child->modesAtStart()));
    const std::string& output = child->output();
    EXPECT_GT(output.rfind(leaveAlternateScreen), output.rfind(enterAlternateScreen));
    EXPECT_EQ(play.folder.readDossier().returnRequest, request::none);
}

}  // namespace
}  // namespace orvanel::test
