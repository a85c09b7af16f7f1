// Either program started from a folder that holds none of the data files plays in the play
// folder it lies in, and leaves the folder it was started from as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/reliability/play_on_pty.h"

namespace orvanel::test {
namespace {

using namespace std::chrono_literals;

TEST(StartedElsewhere, EachProgramFindsTheDataFilesBesideItself) {
    for (const std::string program : {"Orvanel", "game"}) {
        SCOPED_TRACE(program);
        PlayOnPty play;
        ScratchFolder elsewhere;
        elsewhere.write("notes.txt", "the player's own");
        auto run = play.startInShell("cd '" + elsewhere.path().string() + "' && exec '" +
                                     (play.folder.path() / program).string() + "'");
        const std::string shown = program == "Orvanel" ? "Serial Number" : "(3) Stop playing?";
        for (int tries = 0; tries < 50 && !run->waitForOutput(shown, 200ms); ++tries) {
            run->send("\x1b");  // the game's menu opens at the start-of-run wait
        }
        EXPECT_NE(run->output().find(shown), std::string::npos) << run->output();
        run->signal(SIGTERM);
        EXPECT_NE(run->waitForEnd(10s), -1);
        int entries = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(elsewhere.path())) {
            ++entries;
        }
        EXPECT_EQ(entries, 1) << "the program wrote where it was started";
    }
}

}  // namespace
}  // namespace orvanel::test
