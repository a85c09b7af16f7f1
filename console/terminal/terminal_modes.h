// The terminal's line modes: the user's, kept to be put back, and the game's (keys one by one,
// no echo, Ctrl+C a key like any other, Ctrl+\ still quitting at once).
#pragma once

#include <termios.h>

namespace orvanel::terminal {

class TerminalModes {
  public:
    explicit TerminalModes(int fd);
    bool valid() const { return valid_; }
    const termios& users() const { return users_; }
    void enterGameModes();
    void restoreUsers();
    // The user's modes at once, not after the output drains, for a terminal that takes none.
    void restoreUsersAtOnce();

  private:
    int fd_;
    bool valid_ = false;
    termios users_{};
};

}  // namespace orvanel::terminal
