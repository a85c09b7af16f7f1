// The signals that end or disturb the program. The handlers only note the signal and wake the
// machine's wait; the terminal is given back on the program's own thread. Fatal signals (a crash,
// abort, Ctrl+\) cannot wait for that: their handler gives the terminal back with async-signal-safe
// calls from a record prepared in advance, then lets the signal take its course.
#pragma once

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
    // The first ending signal (SIGTERM, SIGHUP, SIGINT) that arrived, or 0.
    int endingSignal() const;
    // Whether the terminal changed size since the last call.
    bool takeResize();

    // Ends the process by the given signal, as if it had not been caught.
    [[noreturn]] static void endBy(int signal);
};

}  // namespace orvanel::terminal
