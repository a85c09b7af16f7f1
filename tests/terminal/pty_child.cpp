/*
 * Runs a program on a new pseudo-terminal and plays both the user and the terminal at the other
 * end. The constructor opens the pair and forks; the child takes the slave as its controlling
 * terminal and execs, while the parent keeps the master for keys and output and the slave for the
 * modes. Output gathers in output_ only while readAvailable or a wait that reads is running. A
 * successful waitForEnd resets pid_, so the destructor kills and reaps only a child not yet waited
 * for.
 */
#include "tests/terminal/pty_child.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cstdlib>
#include <cstring>

namespace orvanel::terminal {

PtyChild::PtyChild(const std::string& program, const Environment& environment,
                   const std::vector<std::string>& arguments, PtySize size) {
    winsize window{};
    window.ws_row = static_cast<unsigned short>(size.rows);
    window.ws_col = static_cast<unsigned short>(size.columns);
    if (openpty(&master_, &slave_, nullptr, nullptr, &window) != 0) {
        return;
    }
    // Taken before the fork, so the child cannot have changed the modes yet.
    tcgetattr(slave_, &modesAtStart_);
    pid_ = fork();
    if (pid_ == 0) {
        close(master_);
        login_tty(slave_);
        // Tests end the child with signals such as SIGSEGV and SIGQUIT, which would otherwise
        // leave core dumps.
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        for (const auto& [name, value] : environment) {
            // An empty value means unset: {"LC_ALL", ""} removes the variable rather than setting
            // it to nothing.
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // _exit skips the exit handlers and the buffered output that fork copied from the test
        // process.
        _exit(127);
    }
}

PtyChild::~PtyChild() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) {
        close(master_);
    }
    if (slave_ >= 0) {
        close(slave_);
    }
}

termios PtyChild::modesNow() const {
    termios modes{};
    tcgetattr(slave_, &modes);
    return modes;
}

void PtyChild::setModes(const termios& modes) {
    tcsetattr(slave_, TCSANOW, &modes);
}

bool PtyChild::readAvailable(std::chrono::milliseconds wait) {
    if (master_ < 0) {
        return false;
    }
    pollfd watched{master_, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(wait.count())) > 0 && (watched.revents & POLLIN)) {
        char buffer[4096];
        ssize_t count = read(master_, buffer, sizeof buffer);
        if (count > 0) {
            output_.append(buffer, static_cast<std::size_t>(count));
            return true;
        }
    }
    return false;
}

bool PtyChild::waitForOutput(const std::string& text, std::chrono::milliseconds limit,
                             std::size_t from) {
    auto end = std::chrono::steady_clock::now() + limit;
    // Text already collected is found before the time is checked, so it succeeds without reading.
    // To wait for a repeat, pass a `from` past the earlier one.
    while (output_.find(text, from) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        readAvailable(std::chrono::milliseconds(10));
    }
    return true;
}

void PtyChild::send(const std::string& bytes) {
    [[maybe_unused]] auto written = write(master_, bytes.data(), bytes.size());
}

void PtyChild::signal(int number) {
    kill(pid_, number);
}

void PtyChild::resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);  // the terminal's foreground group gets SIGWINCH
}

void PtyChild::closeTerminal() {
    // The -1 values keep readAvailable and the destructor off descriptor numbers that may since
    // have been reused.
    close(master_);
    master_ = -1;
    close(slave_);
    slave_ = -1;
}

int PtyChild::waitForEnd(std::chrono::milliseconds limit) {
    return waitForEnd(limit, true);
}

int PtyChild::waitForEndUnread(std::chrono::milliseconds limit) {
    return waitForEnd(limit, false);
}

int PtyChild::waitForEnd(std::chrono::milliseconds limit, bool reading) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // The child's last output can still be in the terminal after it ends; five reads fetch
            // up to 20480 bytes of it.
            for (int round = 0; reading && round < 5; ++round) {
                readAvailable(std::chrono::milliseconds(1));
            }
            return status;
        }
        if (reading) {
            readAvailable(std::chrono::milliseconds(5));
        } else {
            // With no descriptors poll is just a 5 ms sleep, and unread output stays in the
            // terminal.
            poll(nullptr, 0, 5);
        }
    }
    return -1;
}

// Line speeds are not compared.
bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace orvanel::terminal
