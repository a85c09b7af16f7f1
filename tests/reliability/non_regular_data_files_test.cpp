// The real programs with a data file that is not a disk file: a folder, a pipe, a link that
// loops, a link to /dev/zero, /dev/null or /dev/tty. Each reaches the players as the disk
// message, the Spacebar leads on to where they can go on, and SIGHUP then ends the program with
// no process left. The pipe is never opened, here or by the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/reliability/play_on_pty.h"

namespace orvanel::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string diskMessage = "An error has been detected in the Maze Communications System.";
const std::string gameMenu = "(3) Stop playing?";
const std::string firstQuestion = "How many players this session?";

enum class Kind { folder, pipe, loop, zero, null, tty };

struct KindName {
    Kind kind;
    const char* name;
};
constexpr KindName kinds[] = {{Kind::folder, "a folder"},        {Kind::pipe, "a pipe"},
                              {Kind::loop, "a link that loops"}, {Kind::zero, "/dev/zero"},
                              {Kind::null, "/dev/null"},         {Kind::tty, "/dev/tty"}};

void putInPlace(const fs::path& file, Kind kind) {
    fs::remove(file);
    switch (kind) {
        case Kind::folder:
            fs::create_directory(file);
            break;
        case Kind::pipe:
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
            break;
        case Kind::loop:
            fs::create_symlink(file.filename(), file);
            break;
        case Kind::zero:
            fs::create_symlink("/dev/zero", file);
            break;
        case Kind::null:
            fs::create_symlink("/dev/null", file);
            break;
        case Kind::tty:
            fs::create_symlink("/dev/tty", file);
            break;
    }
}

struct DataFile {
    const char* name;
    const char* program;
    bool pastTheTitle;  // read once the title's Spacebar is pressed
    const std::string& nextScreen;
};

void tryEveryKind(const DataFile& data) {
    for (const auto& [kind, kindName] : kinds) {
        SCOPED_TRACE(std::string(data.name) + " as " + kindName + " for " + data.program);
        PlayOnPty play;
        putInPlace(play.folder.path() / data.name, kind);
        auto child = play.start(data.program);
        if (data.pastTheTitle) {
            ASSERT_TRUE(child->waitForOutput("Serial Number", 10s)) << child->output();
            child->send(" ");
        }
        ASSERT_TRUE(child->waitForOutput(diskMessage, 10s)) << child->output();
        std::size_t messageShown = child->output().size();
        child->send(" ");
        EXPECT_TRUE(child->waitForOutput(data.nextScreen, 10s, messageShown)) << child->output();
        child->signal(SIGHUP);
        EXPECT_NE(child->waitForEnd(10s), -1) << "still running after SIGHUP";
        EXPECT_FALSE(play.processLeft());
    }
}

TEST(NonRegularDataFiles, TheMazeBookShowsTheMessageAndTheGameMenu) {
    tryEveryKind({"tome", "game", false, gameMenu});
}

TEST(NonRegularDataFiles, TheDossierShowsTheMessageAndTheGameMenu) {
    tryEveryKind({"dossier", "game", false, gameMenu});
}

TEST(NonRegularDataFiles, TheDossierShowsTheMessageAndTheLaunchersQuestions) {
    tryEveryKind({"dossier", "Orvanel", false, firstQuestion});
}

TEST(NonRegularDataFiles, TheTitlePictureShowsTheMessageAndTheLaunchersQuestions) {
    tryEveryKind({"logo.BAS", "Orvanel", false, firstQuestion});
}

TEST(NonRegularDataFiles, TheTitleTableShowsTheMessageAndTheLaunchersQuestions) {
    tryEveryKind({"titles", "Orvanel", true, firstQuestion});
}

}  // namespace
}  // namespace orvanel::test
