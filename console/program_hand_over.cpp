#include "console/program_hand_over.h"

#include <exception>

#include "console/console.h"
#include "console/file_table.h"
#include "console/key_input.h"
#include "console/machine.h"
#include "console/run_error.h"
#include "console/text_screen.h"
#include "console/tone_output.h"

namespace orvanel {

namespace {

void releaseDevices(Console& console) {
    console.tones.silence();
    console.keys.endTrapping();
    console.screen.showCursor(true);
}

bool canBeFileName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name != "." && name != "..";
}

}  // namespace

void startProgram(Console& console, std::string_view name) {
    if (!canBeFileName(name)) {
        throw RunError(errorCode::badFileNumber);
    }
    if (!console.machine.programExists(name)) {
        throw RunError(errorCode::fileNotFound);
    }
    const bool cursorShown = console.screen.cursorVisible();
    console.files.closeAll();
    releaseDevices(console);
    console.machine.startProgram(name);
    // The file is there but is no program that can be started: as good as missing.
    console.screen.showCursor(cursorShown);
    throw RunError(errorCode::fileNotFound);
}

void endProgram(Console& console, int exitStatus, std::string_view report) {
    console.files.closeAll();
    releaseDevices(console);
    console.machine.endProgram(exitStatus, report);
    std::terminate();  // no machine returns from a program end
}

void endWithErrorReport(Console& console, int code) {
    try {
        console.files.closeAll();
    } catch (const RunError&) {
        // The program ends with the report of the error it could not handle, not of this one.
    }
    releaseDevices(console);
    console.machine.endProgram(errorExitStatus, errorReport(code));
    std::terminate();  // no machine returns from a program end
}

}  // namespace orvanel
