#include "console/terminal/signal_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace orvanel::terminal {

namespace {

constexpr std::array endingSignals = {SIGTERM, SIGHUP, SIGINT};
constexpr std::array fatalSignals = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP};
constexpr std::size_t leaveBytesRoom = 256;

// A signal handler can reach nothing but static storage, so the watch keeps its state here;
// only one watch exists at a time.
struct Watched {
    volatile sig_atomic_t endingSignal = 0;
    volatile sig_atomic_t resized = 0;
    int wakeRead = -1;
    int wakeWrite = -1;
    volatile sig_atomic_t restoreReady = 0;
    int modesFd = -1;
    int screenFd = -1;
    termios modes{};
    std::array<char, leaveBytesRoom> leaveBytes{};
    std::size_t leaveLength = 0;
    std::array<struct sigaction, 32> previous{};
};
Watched watched;

void wake() {
    if (watched.wakeWrite >= 0) {
        char byte = 1;
        [[maybe_unused]] auto written = write(watched.wakeWrite, &byte, 1);
    }
}

void restoreTerminal() {
    if (!watched.restoreReady) {
        return;
    }
    watched.restoreReady = 0;
    [[maybe_unused]] auto written =
        write(watched.screenFd, watched.leaveBytes.data(), watched.leaveLength);
    tcsetattr(watched.modesFd, TCSADRAIN, &watched.modes);
}

void onFatal(int signal) {
    restoreTerminal();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void onEnding(int signal) {
    if (watched.endingSignal != 0) {
        onFatal(signal);  // asked twice: the program may be stuck, so leave at once
        return;
    }
    watched.endingSignal = signal;
    wake();
}

void onResize(int) {
    watched.resized = 1;
    wake();
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, &watched.previous[static_cast<std::size_t>(signal)]);
}

void putBack(int signal) {
    sigaction(signal, &watched.previous[static_cast<std::size_t>(signal)], nullptr);
}

}  // namespace

SignalWatch::SignalWatch() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        watched.wakeRead = fds[0];
        watched.wakeWrite = fds[1];
    }
    watched.endingSignal = 0;
    watched.resized = 0;
    for (int signal : endingSignals) {
        install(signal, onEnding, SA_RESTART);
    }
    for (int signal : fatalSignals) {
        install(signal, onFatal, SA_RESETHAND | SA_NODEFER);
    }
    install(SIGWINCH, onResize, SA_RESTART);
}

SignalWatch::~SignalWatch() {
    for (int signal : endingSignals) {
        putBack(signal);
    }
    for (int signal : fatalSignals) {
        putBack(signal);
    }
    putBack(SIGWINCH);
    forgetRestore();
    close(watched.wakeRead);
    close(watched.wakeWrite);
    watched.wakeRead = watched.wakeWrite = -1;
}

void SignalWatch::prepareRestore(int modesFd, const termios& modes, int screenFd,
                                 std::string_view leave) {
    watched.restoreReady = 0;
    watched.modesFd = modesFd;
    watched.screenFd = screenFd;
    watched.modes = modes;
    watched.leaveLength = std::min(leave.size(), watched.leaveBytes.size());
    std::memcpy(watched.leaveBytes.data(), leave.data(), watched.leaveLength);
    watched.restoreReady = 1;
}

void SignalWatch::forgetRestore() {
    watched.restoreReady = 0;
}

int SignalWatch::wakeFd() const {
    return watched.wakeRead;
}

void SignalWatch::drainWake() {
    char bytes[64];
    while (read(watched.wakeRead, bytes, sizeof bytes) > 0) {
    }
}

int SignalWatch::endingSignal() const {
    return watched.endingSignal;
}

bool SignalWatch::takeResize() {
    bool resized = watched.resized != 0;
    watched.resized = 0;
    return resized;
}

void SignalWatch::endBy(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

}  // namespace orvanel::terminal
