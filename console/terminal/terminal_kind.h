// What the terminal's description says it can do, asked before the screen is taken over.
#pragma once

#include <string>

namespace orvanel::terminal {

struct TerminalKind {
    bool known = false;         // the terminal type has a description
    bool showsClasses = false;  // it can put the cursor anywhere, show reverse video and bright
    std::string name;           // the terminal type, as TERM names it
};

TerminalKind probeTerminal(int outFd);

}  // namespace orvanel::terminal
