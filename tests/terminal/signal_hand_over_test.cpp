// An ending signal that comes at the hand-over is not lost: it stays pending through the start of
// the next program, whose watch then takes it up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/terminal/signal_watch.h"

namespace orvanel::terminal {
namespace {

// What the kernel reports of a process's signals, read by the program the child starts.
std::string signalsAfterStart(int signal) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        SignalWatch watch;
        raise(signal);  // caught before the start: only the watch's flag holds it
        watch.holdForNextProgram();
        execl("/bin/grep", "grep", "-E", "^(SigPnd|SigBlk)", "/proc/self/status", nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::string report;
    char bytes[256];
    for (ssize_t got; (got = read(fds[0], bytes, sizeof bytes)) > 0;) {
        report.append(bytes, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
    return report;
}

unsigned long long maskIn(const std::string& report, const std::string& field) {
    auto at = report.find(field + ":");
    EXPECT_NE(at, std::string::npos) << report;
    return std::stoull(report.substr(at + field.size() + 1), nullptr, 16);
}

TEST(SignalHandOver, AnEndingSignalCaughtBeforeTheStartIsPendingInTheNextProgram) {
    for (int signal : {SIGTERM, SIGHUP, SIGUSR1}) {
        std::string report = signalsAfterStart(signal);
        unsigned long long bit = 1ULL << (signal - 1);
        EXPECT_NE(maskIn(report, "SigPnd") & bit, 0U) << signal << "\n" << report;
        EXPECT_NE(maskIn(report, "SigBlk") & bit, 0U) << signal << "\n" << report;
    }
}

TEST(SignalHandOver, TheNextProgramsWatchTakesUpTheHeldSignal) {
    pid_t child = fork();
    if (child == 0) {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGTERM);
        sigprocmask(SIG_BLOCK, &held, nullptr);
        raise(SIGTERM);  // as the program before left it
        SignalWatch watch;
        _exit(watch.endingSignal() == SIGTERM ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace orvanel::terminal
