// What the terminal's description says it can do, asked before the screen is taken over.
#pragma once

#include <string>
#include <vector>

#include "console/terminal/key_decoder.h"

namespace orvanel::terminal {

struct TerminalKind {
    bool known = false;         // the terminal type has a description
    bool showsClasses = false;  // it can put the cursor anywhere, show reverse video and bright
    bool colours = false;       // it has colours
    std::string name;           // the terminal type, as TERM names it
    // The type curses works it as (see workedAsType), before the terminal is asked anything.
    std::string workedAs;
    std::vector<TerminalKey> keys;  // the keys its description names
};

TerminalKind probeTerminal(int outFd);

// The type curses works a terminal of type `name` as: where the terminal answered for colour 255
// of its palette and its description names fewer colours, the description of the same terminal
// with 256 colours, if that is installed; then the one with direct colour where the terminal
// says it shows direct colour (COLORTERM) and one is installed; else the name.
std::string workedAsType(const std::string& name, bool fullPalette, int outFd);

// Why the screen cannot be shown on this terminal, in one line for the user ("" if it can).
// The terminal type is shown with every byte that is not plain printable text as '?'.
std::string refusalNote(const TerminalKind& kind);

}  // namespace orvanel::terminal
