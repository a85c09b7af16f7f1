#include "console/terminal/run_on_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <exception>
#include <string>

#include "console/terminal/folder_lock.h"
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

// Libraries (the sound system above all) print noise on stderr while probing; while the screen
// is up it goes nowhere. The real stderr is kept for the report at the end.
int setStderrAside() {
    int kept = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (kept < 0 || nowhere < 0) {
        return STDERR_FILENO;
    }
    dup2(nowhere, STDERR_FILENO);
    close(nowhere);
    return kept;
}

}  // namespace

int runOnTerminal(const std::function<void(Machine&)>& program) {
    std::setlocale(LC_ALL, "");
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        std::string line =
            programName() + ": this game needs a terminal; its input and output are not one.\n";
        [[maybe_unused]] auto written = write(STDERR_FILENO, line.data(), line.size());
        return exitNoTerminal;
    }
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
    int reportFd = setStderrAside();
    TerminalMachine machine(
        TerminalConnection{STDIN_FILENO, STDOUT_FILENO, reportFd, &signals, true, screenHeld});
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
