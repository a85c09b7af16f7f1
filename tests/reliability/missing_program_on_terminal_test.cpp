// The real programs handing over to a program file that is not beside them, or is there but
// cannot be started: file not found, the disk message with the terminal's modes and screen as
// they were, and after the Spacebar the players are back where they can go on (the game at its
// menu, the launcher at its first question); nothing is left on the terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "tests/reliability/play_on_pty.h"
#include "tests/support/launcher_answers.h"

namespace orvanel::test {
namespace {

using namespace std::chrono_literals;

const std::string diskMessage = "An error has been detected in the Maze Communications System.";
const std::string leaveAlternateScreen = "\x1b[?1049l";

// How the other program is made unable to start.
enum class Way { missing, notAProgram };
constexpr std::pair<Way, const char*> ways[] = {{Way::missing, "missing"},
                                                {Way::notAProgram, "not a program"}};

void spoil(const std::filesystem::path& program, Way way) {
    std::filesystem::remove(program);
    if (way == Way::notAProgram) {
        std::ofstream(program) << "no program at all\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
}

TEST(MissingProgramOnTerminal, TheGameWithoutTheLauncherComesBackToItsMenu) {
    for (auto [way, wayName] : ways) {
        SCOPED_TRACE(wayName);
        PlayOnPty play;
        spoil(play.folder.path() / "`Orvanel", way);
        auto child = play.start("game");
        ASSERT_TRUE(child->waitForOutput("\x1b[?1049h", 10s));
        // Esc at the ready wait until the menu shows (a key pressed while the maze loads is lost).
        for (int tries = 0; tries < 50 && !child->waitForOutput("(3) Stop playing?", 200ms);
             ++tries) {
            child->send("\x1b");
        }
        ASSERT_NE(child->output().find("(3) Stop playing?"), std::string::npos) << child->output();
        std::size_t menuShown = child->output().size();
        const termios gameModes = child->modesNow();
        child->send("3");
        ASSERT_TRUE(child->waitForOutput(diskMessage, 10s, menuShown));
        EXPECT_TRUE(terminal::sameModes(child->modesNow(), gameModes));
        EXPECT_EQ(child->output().find(leaveAlternateScreen, menuShown), std::string::npos);
        std::size_t messageShown = child->output().size();
        child->send(" ");
        ASSERT_TRUE(child->waitForOutput("Stop playing?", 10s, messageShown)) << "no menu again";
        child->signal(SIGTERM);
        EXPECT_NE(child->waitForEnd(10s), -1);
        EXPECT_FALSE(play.processLeft());
        // The kill writes the dossier once more, without the request, so the next start is fresh.
        EXPECT_EQ(play.folder.readDossier().returnRequest, request::none);
    }
}

TEST(MissingProgramOnTerminal, TheLauncherWithoutTheGameAsksTheOptionsAgain) {
    for (auto [way, wayName] : ways) {
        SCOPED_TRACE(wayName);
        PlayOnPty play;
        spoil(play.folder.path() / "game", way);
        // Back from the game to change options (the title and its tune would take seconds): no
        // change but no sound and maze 3; typed ahead, the answers wait their turn.
        Dossier dossier;
        dossier.returnRequest = request::changeOptions;
        play.folder.writeDossier(dossier);
        auto child = play.start("Orvanel");
        ASSERT_TRUE(child->waitForOutput("Do you want to change the number", 10s));
        std::size_t asked = child->output().size();
        const termios launcherModes = child->modesNow();
        child->send(LauncherAnswers()
                        .keepPlayerCount(1)
                        .keepMarkerSpeed()
                        .keepScoringMethod()
                        .fullSound(false)
                        .changeMaze()
                        .mazeNumber(3)
                        .keys());
        ASSERT_TRUE(child->waitForOutput(diskMessage, 10s)) << child->output();
        EXPECT_TRUE(terminal::sameModes(child->modesNow(), launcherModes));
        EXPECT_EQ(child->output().find(leaveAlternateScreen, asked), std::string::npos);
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
}

}  // namespace
}  // namespace orvanel::test
