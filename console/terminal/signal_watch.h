// The signals that end or disturb the program. The handlers only note the signal and wake the
// machine's wait; the terminal is given back on the program's own thread. Fatal signals (a crash,
// abort, Ctrl+\) cannot wait for that: their handler gives the terminal back with async-signal-safe
// calls from a record prepared in advance, then lets the signal take its course. A write past the
// file-size limit and a write to a closed pipe are not signals at all here: the call fails with
// its error, as a full disk does.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace orvanel::terminal {

class SignalWatch {
  public:
    SignalWatch();  // installs the handlers; only one watch at a time
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // What a fatal signal restores on the terminal: its modes, and the bytes that leave the
    // screen (attributes off, cursor shown, alternate screen left).
    void prepareRestore(int modesFd, const termios& modes, int screenFd,
                        std::string_view leaveBytes);
    void forgetRestore();

    // Readable whenever a signal has arrived; the machine's wait watches it.
    int wakeFd() const;
    void drainWake();
    // The first signal that arrived of those that end the program on its own thread (SIGTERM,
    // SIGHUP, SIGINT and every other whose default is to end the process), or 0.
    int endingSignal() const;
    // The display's own descriptor on the terminal. An ending signal that finds the terminal
    // taking no output (it stopped reading) points it at nothing, so the write the signal broke
    // off, which curses would try again for ever, and every later one come back at once.
    void divertWhenStuck(int displayFd);
    bool outputDiverted() const;
    // Whether the terminal changed size since the last call.
    bool takeResize();
    // Whether the process was continued after a stop since the last call (a SIGSTOP, SIGTTIN
    // or SIGTTOU from outside, then `fg`): the shell has had the terminal meanwhile.
    bool takeContinue();

    // Across the start of the next program the ending signals are held back: one that comes
    // meanwhile, or came since the program last looked, stays pending through the start, and the
    // next program's watch takes it up. Should the start fail, this program takes them up again.
    void holdForNextProgram();
    void releaseHeld();

    // Ends the process by the given signal, as if it had not been caught.
    [[noreturn]] static void endBy(int signal);

    // Started in the background of a shell: waits, touching nothing of the terminal, until it is
    // brought to the foreground. Meanwhile the signals have their default actions, so SIGTERM
    // ends it at once, with the terminal as it was.
    static void waitForForeground(int terminalFd);
};

// While one lives, threads started on this thread get none of the signals the watch catches,
// so each of them reaches the program's own thread and breaks off its blocking call.
class SignalsKeptFromNewThreads {
  public:
    SignalsKeptFromNewThreads();
    ~SignalsKeptFromNewThreads();
    SignalsKeptFromNewThreads(const SignalsKeptFromNewThreads&) = delete;
    SignalsKeptFromNewThreads& operator=(const SignalsKeptFromNewThreads&) = delete;

  private:
    sigset_t previous_;
};

// While one lives, the terminal's modes and screen can be given back from the background of a
// shell without the process being stopped for it.
class JobStopsHeldBack {
  public:
    JobStopsHeldBack();
    ~JobStopsHeldBack();
    JobStopsHeldBack(const JobStopsHeldBack&) = delete;
    JobStopsHeldBack& operator=(const JobStopsHeldBack&) = delete;

  private:
    sigset_t previous_;
};

}  // namespace orvanel::terminal
