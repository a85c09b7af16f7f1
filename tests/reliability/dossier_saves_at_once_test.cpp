// Two copies saving the dossier into one folder at the same moment, 200 times: each save
// succeeds (no false disk message), the dossier reads back whole as one of the two, and no
// temporary file is left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>

#include "common/dossier.h"
#include "console/file_table.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "tests/support/scratch_folder.h"

namespace orvanel {
namespace {

constexpr int trialCount = 200;
constexpr int savingCopies = 2;
constexpr int failedSave = 1;

Dossier savedBy(int copy) {
    Dossier dossier;
    dossier.playerCount = static_cast<std::int16_t>(copy + 1);
    dossier.mazeNumber = static_cast<std::int16_t>(10 * (copy + 1));
    dossier.highScores(1, 1) = 1000 * (copy + 1);
    dossier.initials(1, 1) = copy == 0 ? "ONE" : "TWO";
    return dossier;
}

// A saving copy: waits for the start signal on the pipe, then saves once.
[[noreturn]] void saveWhenTold(const std::filesystem::path& folder, int start, int copy) {
    char go = 0;
    [[maybe_unused]] auto got = read(start, &go, 1);
    try {
        sim::SimMachine machine;
        FileTable files(machine, folder);
        Dossier dossier = savedBy(copy);
        transferDossier(files, dossier, dossierWrite);
    } catch (const RunError&) {
        _exit(failedSave);
    }
    _exit(0);
}

TEST(DossierSavesAtOnce, TwoCopiesSavingTogetherBothSucceedAndLeaveOneWholeDossier) {
    ScratchFolder folder;
    int failedSaves = 0;
    int tornOrForeign = 0;
    int temporaryLeft = 0;
    for (int trial = 0; trial < trialCount; ++trial) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t copies[savingCopies];
        for (int copy = 0; copy < savingCopies; ++copy) {
            copies[copy] = fork();
            ASSERT_GE(copies[copy], 0);
            if (copies[copy] == 0) {
                close(pipeEnds[1]);
                saveWhenTold(folder.path(), pipeEnds[0], copy);
            }
        }
        close(pipeEnds[0]);
        close(pipeEnds[1]);  // both copies start at once
        for (pid_t copy : copies) {
            int status = 0;
            ASSERT_EQ(waitpid(copy, &status, 0), copy);
            ASSERT_TRUE(WIFEXITED(status));
            failedSaves += WEXITSTATUS(status) != 0;
        }
        sim::SimMachine machine;
        FileTable files(machine, folder.path());
        Dossier readBack;
        try {
            transferDossier(files, readBack, dossierRead);
            tornOrForeign += !(readBack == savedBy(0) || readBack == savedBy(1));
        } catch (const RunError&) {
            ++tornOrForeign;  // missing or damaged
            files.closeAll();
        }
        temporaryLeft += folder.removeStartingWith(".dossier.");
    }
    std::cout << "trials: " << trialCount << ", failed saves: " << failedSaves
              << ", dossiers neither copy's: " << tornOrForeign
              << ", temporary files left: " << temporaryLeft << "\n";
    EXPECT_EQ(failedSaves, 0);
    EXPECT_EQ(tornOrForeign, 0);
    EXPECT_EQ(temporaryLeft, 0);
}

}  // namespace
}  // namespace orvanel
