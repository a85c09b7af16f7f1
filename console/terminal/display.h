// One way of showing the cell memory on the terminal: full screen through curses, or plain lines.
#pragma once

#include <optional>
#include <string>

#include "console/machine.h"

namespace orvanel::terminal {

class Display {
  public:
    virtual ~Display() = default;

    // Whether this display shows the monochrome attribute classes with an addressable cursor.
    virtual bool showsClasses() const = 0;
    // Sends what changed since the last paint; nothing when nothing changed. Whether anything
    // was sent.
    virtual bool paint(const DisplayState& state, Instant now) = 0;
    // The next instant after `now` at which the picture changes by itself (a blinking cell
    // shown or hidden), if any.
    virtual std::optional<Instant> nextChange(const DisplayState& state, Instant now) const = 0;
    // The terminal changed size.
    virtual void resized() {}
    // Whether the terminal is too small for the screen, so that a notice hides it.
    virtual bool tooSmall() const { return false; }
    // Asks a terminal that is too small to grow to the size the screen needs.
    virtual void askToGrow() {}
    // The terminal's modes are now the game's; a stop and continue (Ctrl+Z from outside, by a
    // signal) gives them back to the user and takes them again.
    virtual void keepModes() {}
    // The descriptor the display writes the terminal through, its own; -1 when it has none.
    virtual int outputFd() const { return -1; }
    // The bytes that give the screen back (for a fatal signal, which cannot call curses).
    virtual std::string leaveBytes() const { return {}; }
    // Gives the screen back as the user had it.
    virtual void leave() = 0;
    // Gives the screen up without a byte more to a terminal that no longer takes any: the
    // caller sends leaveBytes() as far as the terminal takes them.
    virtual void abandon() = 0;
    // Sends everything out and keeps the screen as it is, for the program started next; whether
    // that leaves the terminal in the alternate screen.
    virtual bool holdForHandOver() = 0;
};

}  // namespace orvanel::terminal
