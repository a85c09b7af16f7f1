#include "common/disk_error_recovery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "console/file_table.h"
#include "console/key_codes.h"
#include "console/run_error.h"
#include "console/text_screen.h"
#include "tests/common/console_scene.h"
#include "tests/console/run_error_code.h"

namespace orvanel {
namespace {

using std::chrono::seconds;

struct MessageLine {
    int row;
    std::string text;
};

const MessageLine messageLines[] = {
    {10, "An error has been detected in the Maze Communications System."},
    {12, "Please remove the Maze Diskette, check that its write-protect"},
    {13, "notch is not covered, replace the diskette in the drive, and"},
    {14, "close the drive door."},
    {16, "When you have done this, press the Spacebar to continue play."},
    {18, "If this does not work, then your diskette may be damaged."},
    {19, "Use your backup diskette instead."},
};

class DiskErrorRecoveryTest : public ::testing::Test, public ConsoleScene {
  protected:
    // Whether file number 2 is free again.
    bool filesClosed() {
        return runErrorCode([&] { console.files.openForWriting(2, "other"); }) == 0;
    }
};

// The five of the diskette, a read broken off, no free file handle, and a data file that is no
// disk file (a folder, a device, a pipe).
TEST_F(DiskErrorRecoveryTest, TheDisketteErrorsAreTheDiskProblems) {
    for (int code : {53, 57, 61, 62, 64, 67, 70, 71, 72}) {
        EXPECT_TRUE(isDisketteError(code)) << code;
    }
    for (int code : {5, 6, 52, 54, 55, 63}) {
        EXPECT_FALSE(isDisketteError(code)) << code;
    }
}

TEST_F(DiskErrorRecoveryTest, ADisketteErrorShowsTheMessageUntilASpacebarTypedAfterIt) {
    folder.write("dossier", "0\r\n");
    console.files.openForReading(2, "dossier");
    console.screen.printAt(1, 1, {"the screen before"});
    console.screen.setColor(15);
    // Typed before the message (at once, and while the tune plays): emptied away.
    type(Instant{0}, "  ");
    type(std::chrono::milliseconds(500), " ");
    type(seconds(5), "xy\r");
    type(seconds(6), " ");

    std::optional<Instant> messageSeen;
    std::size_t speakerChangesAtMessage = 0;
    std::string rowAtMessage21;
    machine.onWait([&](sim::SimMachine& m) {
        if (!messageSeen && m.rowText(19, 9, 41) == "Use your backup diskette instead.") {
            messageSeen = m.now();
            speakerChangesAtMessage = m.speakerLog().size();
            for (const MessageLine& line : messageLines) {
                const int end = 8 + static_cast<int>(line.text.size());
                EXPECT_EQ(m.rowText(line.row, 9, end), line.text) << line.row;
                EXPECT_EQ(m.attribute(line.row, 9), 15) << line.row;
                EXPECT_EQ(m.attribute(line.row, end), 15) << line.row;
                EXPECT_EQ(m.character(line.row, 8), ' ') << line.row;
            }
            EXPECT_EQ(m.rowText(1, 1, 17), std::string(17, ' '));
            rowAtMessage21 = m.rowText(21, 1, 80);
        }
    });

    EXPECT_TRUE(recoverFromDiskError(console, RunError(errorCode::fileNotFound)));
    EXPECT_EQ(rowAtMessage21, std::string(80, ' ')) << "leaving is offered only after a save";
    ASSERT_TRUE(messageSeen);
    EXPECT_EQ(machine.now(), seconds(6));
    EXPECT_GT(speakerChangesAtMessage, 0u);  // the error tune
    EXPECT_LT(*messageSeen, seconds(5));
    // Other keys are swallowed without a tone; afterwards the screen is clear and no file open.
    EXPECT_EQ(machine.speakerLog().size(), speakerChangesAtMessage);
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(row(r), std::string(80, ' ')) << r;
    }
    EXPECT_TRUE(filesClosed());
}

TEST_F(DiskErrorRecoveryTest, AnyOtherErrorClosesAndClearsWithoutAMessageOrAWait) {
    for (int code : {errorCode::fieldOverflow, errorCode::illegalFunctionCall}) {
        SCOPED_TRACE(code);
        console.files.openForWriting(2, "dossier");
        console.screen.printAt(10, 9, {"left over"});
        // No key is scripted: waiting for one would end the scenario.
        EXPECT_FALSE(recoverFromDiskError(console, RunError(code)));
        EXPECT_EQ(row(10), std::string(80, ' '));
        EXPECT_TRUE(machine.speakerLog().empty());
        EXPECT_TRUE(filesClosed());
        console.files.closeAll();
    }
}

// A save broken off by a full disk: the message also offers Esc, which ends the program at once
// with the error in its report; the Spacebar carries on as after any diskette error, and other
// keys, Esc among them before the message, are swallowed.
TEST_F(DiskErrorRecoveryTest, AfterABrokenOffSaveEscLeavesWithoutSaving) {
    const std::string leaveLine = "Or press Esc to leave without saving.";
    const RunError brokenOffSave = RunError(errorCode::diskFull).inSave();
    std::string offered;
    machine.onWait([&](sim::SimMachine& m) {
        if (offered.empty() && m.rowText(19, 9, 41) == "Use your backup diskette instead.") {
            offered = m.rowText(21, 9, 8 + static_cast<int>(leaveLine.size()));
        }
    });

    press(seconds(0), {keyCode::escape, 0});
    type(seconds(5), "x \r");
    EXPECT_TRUE(recoverFromDiskError(console, brokenOffSave)) << "the Spacebar carries on";
    EXPECT_EQ(offered, leaveLine);
    EXPECT_EQ(machine.now(), seconds(5) + ConsoleScene::keyGap);
    EXPECT_EQ(row(21), std::string(80, ' '));

    offered.clear();
    press(seconds(10), {keyCode::escape, 0});
    try {
        recoverFromDiskError(console, brokenOffSave);
        ADD_FAILURE() << "Esc did not end the program";
    } catch (const sim::ProgramExit& exit) {
        EXPECT_EQ(offered, leaveLine);
        EXPECT_EQ(exit.kind, sim::ProgramExit::Kind::ended);
        EXPECT_EQ(exit.exitStatus, 1);
        EXPECT_EQ(exit.report, "Left without saving. Run-time error 61: disk full");
    }
}

}  // namespace
}  // namespace orvanel
