#include "console/terminal/run_on_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <exception>
#include <string>

#include "console/terminal/error_log.h"
#include "console/terminal/folder_lock.h"
#include "console/terminal/play_folder.h"
#include "console/terminal/signal_watch.h"
#include "console/terminal/terminal_machine.h"

namespace orvanel::terminal {

namespace {

constexpr int exitNoTerminal = 1;
constexpr int exitAlreadyRunning = 75;  // as the `orvanel` command ends then
constexpr int exitSoftwareFault = 70;

std::string programName() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return "Orvanel";
    }
    std::string exe(path, static_cast<std::size_t>(length));
    return exe.substr(exe.rfind('/') + 1);
}

struct StderrAside {
    int report = STDERR_FILENO;  // the real stderr, for the report at the end
    int log = -1;
};

// Libraries (the sound system above all) print on stderr while they set up; while the screen is
// held that goes to the log, or nowhere when the log cannot be opened.
StderrAside setStderrAside() {
    int log = openErrorLog(errorLogName);
    if (log < 0) {
        log = open("/dev/null", O_WRONLY | O_CLOEXEC);
    }
    int kept = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (kept < 0 || log < 0) {
        if (kept >= 0) {
            close(kept);
        }
        if (log >= 0) {
            close(log);
        }
        return {};
    }
    dup2(log, STDERR_FILENO);
    return {kept, log};
}

}  // namespace

int runOnTerminal(const std::function<void(Machine&)>& program,
                  const std::vector<std::string>& dataFiles) {
    // The character set is all the locale decides here (the glyphs, the typed letters): the other
    // categories stay "C", so numbers are written and read with a point in every locale, and the
    // start reads one locale file instead of a dozen.
    std::setlocale(LC_CTYPE, "");
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        std::string line =
            programName() + ": this game needs a terminal; its input and output are not one.\n";
        [[maybe_unused]] auto written = write(STDERR_FILENO, line.data(), line.size());
        return exitNoTerminal;
    }
    // The folder the program plays in is the one it locks.
    enterPlayFolder(dataFiles);
    if (lockCurrentFolder() == FolderLock::heldElsewhere) {
        std::string line = programName() +
                           ": the game is already running in another terminal; go on playing "
                           "there, or end it first\n";
        [[maybe_unused]] auto written = write(STDERR_FILENO, line.data(), line.size());
        return exitAlreadyRunning;
    }
    bool screenHeld = std::getenv(screenHeldVariable) != nullptr;
    unsetenv(screenHeldVariable);
    SignalWatch::waitForForeground(STDIN_FILENO);
    SignalWatch signals;
    StderrAside aside = setStderrAside();
    TerminalMachine machine(TerminalConnection{STDIN_FILENO, STDOUT_FILENO, aside.report, &signals,
                                               true, screenHeld, aside.log});
    try {
        program(machine);
    } catch (const std::exception& fault) {
        machine.endProgram(exitSoftwareFault, programName() + ": internal fault: " + fault.what());
    } catch (...) {
        machine.endProgram(exitSoftwareFault, programName() + ": internal fault");
    }
    machine.endProgram(0, "");
}

}  // namespace orvanel::terminal
