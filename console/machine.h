// The machine seam: everything the old hardware did for the programs, as one small interface.
// Only the machines (console/terminal/, console/web/ and console/sim/) implement it; the console
// services above it never see a terminal, an audio device or a process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/display_state.h"
#include "console/file_handle.h"
#include "console/instant.h"

namespace orvanel {

// One key press as the keyboard reports it: an ordinary key has its character code; an extended
// key (cursor and function keys) has character 0 and its scan code.
struct KeyPress {
    std::uint8_t character = 0;
    std::uint8_t scanCode = 0;
    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

// A data file opened for reading, or why not: the errno value of the failure, or that the name
// denotes no disk file (a folder, a device, a pipe).
struct OpenedFile {
    FileHandle file;
    int error = 0;
    bool noDiskFile = false;
};

class Machine {
  public:
    virtual ~Machine() = default;

    // Display: the cell memory to show from now on. The machine keeps the reference and draws
    // from it during waits, sending only what changed.
    virtual void attachDisplay(const DisplayState& display) = 0;
    // Whether the display can show the monochrome attribute classes with an addressable cursor.
    virtual bool isMonochrome() = 0;
    // Shows the cell memory as it stands, before something that may take a while (a file
    // opened or a program started): what the screen holds then is what the player sees. A
    // machine that shows every change at once needs to do nothing.
    virtual void presentDisplay() {}

    // Keyboard: the oldest key press that has arrived and not been taken yet, never waiting.
    virtual std::optional<KeyPress> takeKey() = 0;

    // Speaker: a square wave of 1193180 / divisor Hz from the given instant on, or silence. The
    // instant may lie ahead; a change replaces every change given before for its instant or later.
    virtual void soundSquareWave(std::uint16_t divisor, Instant from) = 0;
    virtual void silenceSpeaker(Instant from) = 0;

    // Time: the time of day, and the monotonic clock.
    virtual TimeOfDay timeOfDay() = 0;
    virtual Instant now() = 0;

    // Waits until the deadline or until a key press arrives, whichever is first.
    virtual void waitUntil(Instant deadline) = 0;
    // Acts at once on what came from outside (a signal that ends the program, a terminal that
    // went away) for a loop that may repeat without waiting.
    virtual void attendToSignals() {}

    // Files: a file just written is flushed to the disk before it may replace another.
    virtual bool flushToDisk(const std::string& path) = 0;
    // A data file opened for reading, never waiting on it: what is no disk file is refused. This
    // one looks before it opens; a machine with a system underneath opens without waiting and
    // looks at what it opened, so nothing swapped in between can hold the program.
    virtual OpenedFile openToRead(const std::filesystem::path& path);

    // Programs: whether the program file of that name lies next to the running program, and the
    // start of it in place of the running program (no arguments). A start returns only when the
    // file is there but cannot be started (not a program this machine runs), with the machine as
    // it was; an end never returns.
    virtual bool programExists(std::string_view name) = 0;
    virtual void startProgram(std::string_view name) = 0;
    // Ends the running program; a non-empty report is shown after the display is given back.
    [[noreturn]] virtual void endProgram(int exitStatus, std::string_view report) = 0;
    // What the program does when it is ended from outside (its terminal closed, or told to end),
    // once the display has been given back and just before it ends. The work may write files;
    // it never waits, takes keys or draws. A machine nothing can end from outside keeps none.
    virtual void whenEndedFromOutside(std::function<void()> /*work*/) {}
};

}  // namespace orvanel
