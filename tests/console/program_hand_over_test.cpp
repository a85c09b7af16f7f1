/*
 * Checks how a running program gives way: by starting another, by ending, or by ending with an
 * error report. On the simulated machine all three leave through a thrown ProgramExit, which the
 * fixture catches and returns for inspection. Each successful way out must first close files,
 * switch key traps off, silence the speaker and show the cursor. A start refused by its name must
 * leave all of that untouched.
 */
#include "console/program_hand_over.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/file_table.h"
#include "console/key_input.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "console/tone_output.h"
#include "tests/console/run_error_code.h"
#include "tests/support/scratch_folder.h"

namespace orvanel {
namespace {

class ProgramHandOverTest : public ::testing::Test {
  protected:
    // A program in the middle of things: a file being written, a key trapped, a tune playing.
    void busy() {
        console.files.openForWriting(2, "dossier");
        console.files.writeRecordLine(2, {1});
        console.keys.trapOn(trapKey::down);
        console.tones.play("l4mnt130o3caf");
        // Clears the log so that what expectReleased finds there was caused by the release, not by
        // starting the tune.
        machine.clearSpeakerLog();
    }
    void expectReleased() {
        // The record line proves that buffered output was written, and the closing 1Ah byte that
        // the file was properly closed.
        EXPECT_EQ(folder.read("dossier"), "1\r\n\x1a");
        EXPECT_EQ(console.keys.trapState(trapKey::down), TrapState::off);
        ASSERT_FALSE(machine.speakerLog().empty());
        // An entry without a divisor means silence, so the tune must have been cut off.
        EXPECT_EQ(machine.speakerLog().back().divisor, std::nullopt);
        EXPECT_TRUE(machine.display().cursorVisible);
    }
    // Returning normally counts as a failure, because these actions must not come back to their
    // caller. The empty result lets the test go on to its other checks.
    sim::ProgramExit exitOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const sim::ProgramExit& exit) {
            return exit;
        }
        ADD_FAILURE() << "the program went on";
        return {};
    }

    ScratchFolder folder;
    sim::SimMachine machine;
    Console console{machine, folder.path()};
};

TEST_F(ProgramHandOverTest, StartingAProgramReleasesEverythingFirst) {
    busy();
    sim::ProgramExit exit = exitOf([&] { startProgram(console, "`Orvanel"); });
    EXPECT_EQ(exit.kind, sim::ProgramExit::Kind::started);
    EXPECT_EQ(exit.program, "`Orvanel");
    expectReleased();
}

TEST_F(ProgramHandOverTest, AMissingProgramIsRaisedWithEverythingStillOpen) {
    busy();
    // The name is checked before anything is released, so an error handler can carry on with its
    // files and traps as they were.
    EXPECT_EQ(runErrorCode([&] { startProgram(console, "nothing"); }), errorCode::fileNotFound);
    EXPECT_EQ(runErrorCode([&] { startProgram(console, "a/game"); }), errorCode::badFileNumber);
    EXPECT_EQ(runErrorCode([&] { startProgram(console, ""); }), errorCode::badFileNumber);
    EXPECT_TRUE(machine.programStarts().empty());
    // File number 2 still being taken is the proof that the file was not closed.
    EXPECT_EQ(runErrorCode([&] { console.files.openForReading(2, "x"); }),
              errorCode::fileAlreadyOpen);
    EXPECT_EQ(console.keys.trapState(trapKey::down), TrapState::on);
    EXPECT_FALSE(machine.display().cursorVisible);
    console.files.writeRecordLine(2, {2});  // the file is still being written
}

// A program file that is there but that the machine cannot start (an exec format error): file
// not found, raised once the machine is back, the cursor as it was.
TEST_F(ProgramHandOverTest, AProgramThatCannotBeStartedIsFileNotFound) {
    class RefusingMachine : public sim::SimMachine {
      public:
        // Returns where the simulated machine would throw, which is how startProgram learns that
        // the start failed.
        void startProgram(std::string_view) override { ++refused; }
        int refused = 0;
    } refusing;
    // Listing the program gets it past the check for a missing one, so the failure comes from the
    // start itself.
    refusing.setInstalledPrograms({"game"});
    Console refusingConsole{refusing, folder.path()};
    refusingConsole.files.openForWriting(2, "dossier");
    EXPECT_EQ(runErrorCode([&] { startProgram(refusingConsole, "game"); }),
              errorCode::fileNotFound);
    EXPECT_EQ(refusing.refused, 1);
    EXPECT_FALSE(refusing.display().cursorVisible);
    // Unlike a missing name, this failure is found too late to keep files open: the 1Ah end mark
    // is already written.
    EXPECT_EQ(folder.read("dossier"), "\x1a");  // closed before the start was tried
}

TEST_F(ProgramHandOverTest, EndingReleasesEverythingAndEndsWithoutAReport) {
    busy();
    sim::ProgramExit exit = exitOf([&] { endProgram(console); });
    EXPECT_EQ(exit.kind, sim::ProgramExit::Kind::ended);
    EXPECT_EQ(exit.exitStatus, 0);
    EXPECT_EQ(exit.report, "");
    expectReleased();
}

TEST_F(ProgramHandOverTest, AnErrorReportNamesTheError) {
    busy();
    sim::ProgramExit exit = exitOf([&] { endWithErrorReport(console, errorCode::diskFull); });
    EXPECT_EQ(exit.kind, sim::ProgramExit::Kind::ended);
    // The status has to differ from 0 so that whoever launched the program can tell an error from
    // a normal end.
    EXPECT_NE(exit.exitStatus, 0);
    EXPECT_EQ(exit.report, "Run-time error 61: disk full");
    expectReleased();
    // A code without a known message still gives a report, with the number alone.
    EXPECT_EQ(errorReport(99), "Run-time error 99");
}

}  // namespace
}  // namespace orvanel
