#include "console/terminal/terminal_modes.h"

#include <unistd.h>

#include <cerrno>

namespace orvanel::terminal {

namespace {
constexpr int drainAttempts = 3;
}

TerminalModes::TerminalModes(int fd) : fd_(fd) {
    valid_ = tcgetattr(fd, &users_) == 0;
}

void TerminalModes::enterGameModes() {
    if (!valid_) {
        return;
    }
    termios game = users_;
    game.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    game.c_lflag |= ISIG;
    game.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    game.c_cc[VINTR] = _POSIX_VDISABLE;  // Ctrl+C arrives as the character 3
    game.c_cc[VSUSP] = _POSIX_VDISABLE;
    game.c_cc[VMIN] = 1;
    game.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSADRAIN, &game);
}

void TerminalModes::restoreUsers() {
    if (!valid_) {
        return;
    }
    // A signal may break off the wait for the output to drain; the modes are set all the same.
    for (int attempt = 0; attempt < drainAttempts; ++attempt) {
        if (tcsetattr(fd_, TCSADRAIN, &users_) == 0 || errno != EINTR) {
            return;
        }
    }
    tcsetattr(fd_, TCSANOW, &users_);
}

void TerminalModes::restoreUsersAtOnce() {
    if (valid_) {
        tcsetattr(fd_, TCSANOW, &users_);
    }
}

}  // namespace orvanel::terminal
