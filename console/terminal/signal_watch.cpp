#include "console/terminal/signal_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "console/terminal/bounded_write.h"

namespace orvanel::terminal {

namespace {

// Every asynchronous signal whose default ends the process; the real-time signals join them.
constexpr std::array endingSignals = {SIGTERM,   SIGHUP,  SIGINT,  SIGUSR1, SIGUSR2, SIGALRM,
                                      SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR,  SIGSTKFLT};
// Crashes, aborts and Ctrl+\: the program's own thread may never run again.
constexpr std::array fatalSignals = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,
                                     SIGFPE,  SIGILL,  SIGTRAP, SIGSYS};
// Their calls fail with an error instead (EFBIG, EPIPE), which the program handles.
constexpr std::array ignoredSignals = {SIGXFSZ, SIGPIPE};
constexpr std::size_t leaveBytesRoom = 256;
constexpr int backgroundCheckMs = 200;  // how often a copy in the background looks again

// A signal handler can reach nothing but static storage, so the watch keeps its state here;
// only one watch exists at a time.
struct Watched {
    volatile sig_atomic_t endingSignal = 0;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;
    int divertFd = -1;   // the display's own descriptor on the terminal
    int nowhereFd = -1;  // /dev/null, opened in advance
    volatile sig_atomic_t diverted = 0;
    int wakeRead = -1;
    int wakeWrite = -1;
    volatile sig_atomic_t restoreReady = 0;
    int modesFd = -1;
    int screenFd = -1;
    termios modes{};
    std::array<char, leaveBytesRoom> leaveBytes{};
    std::size_t leaveLength = 0;
    std::array<struct sigaction, _NSIG> previous{};
};
Watched watched;

template <typename Each>
void forEndingSignals(Each each) {
    for (int signal : endingSignals) {
        each(signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        each(signal);
    }
}

sigset_t endingSet() {
    sigset_t set;
    sigemptyset(&set);
    forEndingSignals([&set](int signal) { sigaddset(&set, signal); });
    return set;
}

void wake() {
    if (watched.wakeWrite >= 0) {
        char byte = 1;
        [[maybe_unused]] auto written = write(watched.wakeWrite, &byte, 1);
    }
}

void holdBackJobStops(sigset_t* previous) {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTTOU);
    sigaddset(&stops, SIGTTIN);
    pthread_sigmask(SIG_BLOCK, &stops, previous);
}

void restoreTerminal() {
    if (!watched.restoreReady) {
        return;
    }
    watched.restoreReady = 0;
    holdBackJobStops(nullptr);  // the process ends here, so the stops stay held back
    // A terminal that stopped reading must not hold the end: the bytes it takes within a
    // moment, and the modes at once, not after the output drains.
    writeWithinPatience(watched.screenFd, watched.leaveBytes.data(), watched.leaveLength);
    tcsetattr(watched.modesFd, TCSANOW, &watched.modes);
}

void onFatal(int signal) {
    restoreTerminal();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// A terminal that takes no output now would hold the display's write that this signal broke
// off, and every later one: they go nowhere from here on.
void divertIfStuck() {
    if (watched.divertFd < 0 || watched.nowhereFd < 0) {
        return;
    }
    pollfd output{watched.divertFd, POLLOUT, 0};
    if (poll(&output, 1, 0) == 1 && (output.revents & POLLOUT) != 0) {
        return;
    }
    dup3(watched.nowhereFd, watched.divertFd, O_CLOEXEC);
    watched.diverted = 1;
}

void onEnding(int signal) {
    if (watched.endingSignal != 0) {
        onFatal(signal);  // asked twice: the program may be stuck, so leave at once
        return;
    }
    watched.endingSignal = signal;
    divertIfStuck();
    wake();
}

void onResize(int) {
    watched.resized = 1;
    wake();
}

void onContinue(int) {
    watched.continued = 1;
    wake();
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, &watched.previous[static_cast<std::size_t>(signal)]);
}

void ignore(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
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
    watched.continued = 0;
    watched.diverted = 0;
    watched.nowhereFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Not restarted: a call that blocks (a read or a change of modes that stopped a job in the
    // background) comes back once the process goes on, so the program sees the signal.
    forEndingSignals([](int signal) { install(signal, onEnding, 0); });
    for (int signal : fatalSignals) {
        install(signal, onFatal, SA_RESETHAND | SA_NODEFER);
    }
    for (int signal : ignoredSignals) {
        ignore(signal);
    }
    install(SIGWINCH, onResize, SA_RESTART);
    install(SIGCONT, onContinue, SA_RESTART);
    // The program before may have started this one with an ending signal held back for it.
    sigset_t held = endingSet();
    pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

SignalWatch::~SignalWatch() {
    forEndingSignals(putBack);
    for (int signal : fatalSignals) {
        putBack(signal);
    }
    for (int signal : ignoredSignals) {
        putBack(signal);
    }
    putBack(SIGWINCH);
    putBack(SIGCONT);
    forgetRestore();
    watched.divertFd = -1;
    close(watched.nowhereFd);
    watched.nowhereFd = -1;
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

void SignalWatch::holdForNextProgram() {
    sigset_t held = endingSet();
    pthread_sigmask(SIG_BLOCK, &held, nullptr);
    if (int signal = watched.endingSignal; signal != 0) {
        watched.endingSignal = 0;
        raise(signal);  // pending until the next program's watch lets it in
    }
}

void SignalWatch::releaseHeld() {
    sigset_t held = endingSet();
    pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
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

void SignalWatch::divertWhenStuck(int displayFd) {
    watched.divertFd = displayFd;
}

bool SignalWatch::outputDiverted() const {
    return watched.diverted != 0;
}

bool SignalWatch::takeContinue() {
    bool continued = watched.continued != 0;
    watched.continued = 0;
    return continued;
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

void SignalWatch::waitForForeground(int terminalFd) {
    // Not stopped as a job would be: a stopped process cannot end until it is continued, and
    // this one must end on a plain SIGTERM.
    pid_t group = getpgrp();
    for (pid_t foreground = tcgetpgrp(terminalFd); foreground >= 0 && foreground != group;
         foreground = tcgetpgrp(terminalFd)) {
        poll(nullptr, 0, backgroundCheckMs);
    }
}

SignalsKeptFromNewThreads::SignalsKeptFromNewThreads() {
    sigset_t caught;
    sigfillset(&caught);
    // Faults belong to the thread that made them.
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) {
        sigdelset(&caught, signal);
    }
    pthread_sigmask(SIG_BLOCK, &caught, &previous_);
}

SignalsKeptFromNewThreads::~SignalsKeptFromNewThreads() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

JobStopsHeldBack::JobStopsHeldBack() {
    holdBackJobStops(&previous_);
}

JobStopsHeldBack::~JobStopsHeldBack() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace orvanel::terminal
