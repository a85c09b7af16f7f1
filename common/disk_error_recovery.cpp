#include "common/disk_error_recovery.h"

#include <array>
#include <string>
#include <string_view>

#include "common/error_tune.h"
#include "common/spacebar_wait.h"
#include "console/console.h"
#include "console/file_table.h"
#include "console/key_input.h"
#include "console/pass_clock.h"
#include "console/program_hand_over.h"
#include "console/run_error.h"
#include "console/text_screen.h"
#include "console/tone_output.h"

namespace orvanel {

namespace {
constexpr int messageColumn = 9;

struct MessageLine {
    int row;
    std::string_view text;
};

constexpr std::array<MessageLine, 7> diskMessage = {{
    {10, "An error has been detected in the Maze Communications System."},
    {12, "Please remove the Maze Diskette, check that its write-protect"},
    {13, "notch is not covered, replace the diskette in the drive, and"},
    {14, "close the drive door."},
    {16, "When you have done this, press the Spacebar to continue play."},
    {18, "If this does not work, then your diskette may be damaged."},
    {19, "Use your backup diskette instead."},
}};

// After a save that broke off, the players may also give up the save and leave: a disk that
// stays full would otherwise hold them between the message and the menu.
constexpr MessageLine leaveLine = {21, "Or press Esc to leave without saving."};
constexpr std::string_view leftReport = "Left without saving. ";
}  // namespace

bool isDisketteError(int code) {
    switch (code) {
        case errorCode::fileNotFound:
        case errorCode::inputPastEnd:
        case errorCode::diskWriteProtected:
        case errorCode::diskNotReady:
        case errorCode::diskMediaError:
        // A data file that is a folder, a device or a pipe: restarting at once would only fail
        // again, so the players are told, as for a missing file.
        case errorCode::badFileName:
        // A read broken off by the device, or a file that could not be opened for want of a free
        // handle: the file is as it was, and trying again at once would fail the same way.
        case errorCode::deviceIoError:
        case errorCode::tooManyFiles:
        // A save that found no room: said, so that the players know their scores are not kept
        // yet; the menu or the questions that follow let them try again.
        case errorCode::diskFull:
            return true;
        default:
            return false;
    }
}

bool recoverFromDiskError(Console& console, const RunError& error) {
    console.files.closeAll();
    console.screen.clear();
    if (!isDisketteError(error.code())) {
        return false;
    }
    console.tones.play(errorTune);
    for (const MessageLine& line : diskMessage) {
        console.screen.printAt(line.row, messageColumn, {line.text});
    }
    const bool leavingOffered = error.brokeOffSave();
    if (leavingOffered) {
        console.screen.printAt(leaveLine.row, messageColumn, {leaveLine.text});
    }
    // Keys typed before the message was shown must not end the wait.
    console.keys.flush();
    if (!leavingOffered) {
        waitForSpacebar(console.clock);
    } else if (waitForSpacebarOrEsc(console.clock)) {
        endProgram(console, errorExitStatus, std::string(leftReport) + errorReport(error.code()));
    }
    console.screen.clear();
    console.files.closeAll();
    return true;
}

}  // namespace orvanel
