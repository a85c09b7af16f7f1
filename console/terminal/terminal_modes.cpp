#include "console/terminal/terminal_modes.h"

#include <unistd.h>

namespace orvanel::terminal {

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
    if (valid_) {
        tcsetattr(fd_, TCSADRAIN, &users_);
    }
}

}  // namespace orvanel::terminal
