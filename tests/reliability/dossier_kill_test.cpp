// The dossier written over and over by a child process that is killed with SIGKILL at 200
// different instants: every time, the file reads back whole, as the old dossier or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "common/dossier.h"
#include "console/file_table.h"
#include "console/sim/sim_machine.h"
#include "tests/support/scratch_folder.h"

namespace orvanel {
namespace {

constexpr int killCount = 200;
// The kills fall from the child's first instant to a few milliseconds into its writing, in
// steps smaller than one write takes.
constexpr std::chrono::microseconds killStep{15};

Dossier oldDossier() {
    Dossier dossier;
    dossier.playerCount = 2;
    dossier.mazeNumber = 12;
    dossier.highScores(1, 2) = 1200;
    dossier.initials(1, 2) = "ABC";
    return dossier;
}

// Unlike the old one in every line, and of another length.
Dossier newDossier() {
    Dossier dossier;
    dossier.returnRequest = request::stopPlaying;
    dossier.playerCount = 8;
    dossier.markerSpeeds = {9, 8, 7, 6, 5, 4, 3, 2};
    dossier.scoringMethod = scoring::timeRuns;
    dossier.mazeNumber = 101;
    dossier.fullSound = "n";
    for (int rank = 1; rank <= rankCount; ++rank) {
        for (int level = 1; level <= finalLevel; ++level) {
            dossier.highScores(rank, level) = 45360 + rank * 1000 + level;
            dossier.initials(rank, level) = "XYZ";
        }
    }
    return dossier;
}

// The child: the new dossier and the old one written in turn until it is killed.
[[noreturn]] void writeForEver(const std::filesystem::path& folder) {
    try {
        sim::SimMachine machine;
        FileTable files(machine, folder);
        Dossier dossiers[] = {newDossier(), oldDossier()};
        for (int turn = 0;; turn = 1 - turn) {
            transferDossier(files, dossiers[turn], dossierWrite);
        }
    } catch (...) {
        _exit(1);
    }
}

TEST(DossierKill, AKilledWriteLeavesTheOldDossierOrTheNewOneWhole) {
    ScratchFolder folder;
    sim::SimMachine machine;
    FileTable files(machine, folder.path());
    Dossier dossier = newDossier();
    transferDossier(files, dossier, dossierWrite);
    const std::string newBytes = folder.read(dossierFileName);
    dossier = oldDossier();
    transferDossier(files, dossier, dossierWrite);
    const std::string oldBytes = folder.read(dossierFileName);

    int killedMidWrite = 0;
    int foundNew = 0;
    for (int trial = 0; trial < killCount; ++trial) {
        SCOPED_TRACE(trial);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            writeForEver(folder.path());
        }
        std::this_thread::sleep_for(killStep * trial);
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed before it was killed";

        const std::string bytes = folder.read(dossierFileName);
        ASSERT_TRUE(bytes == oldBytes || bytes == newBytes) << "a torn dossier:\n" << bytes;
        foundNew += bytes == newBytes;
        // A kill while a write was open leaves its temporary file, which no later save uses.
        killedMidWrite += folder.removeStartingWith(".dossier.");
        Dossier readBack;
        transferDossier(files, readBack, dossierRead);
        EXPECT_TRUE(readBack == oldDossier() || readBack == newDossier());
    }
    std::cout << "kills: " << killCount << ", killed while a write was open: " << killedMidWrite
              << ", the new dossier found: " << foundNew << "\n";
}

}  // namespace
}  // namespace orvanel
