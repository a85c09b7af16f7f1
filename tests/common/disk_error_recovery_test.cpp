#include "common/disk_error_recovery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "console/file_table.h"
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
        }
    });

    EXPECT_TRUE(recoverFromDiskError(console, errorCode::fileNotFound));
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
        EXPECT_FALSE(recoverFromDiskError(console, code));
        EXPECT_EQ(row(10), std::string(80, ' '));
        EXPECT_TRUE(machine.speakerLog().empty());
        EXPECT_TRUE(filesClosed());
        console.files.closeAll();
    }
}

}  // namespace
}  // namespace orvanel
