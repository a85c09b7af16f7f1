// The notice shown instead of the screen while the terminal is too small for it.
#pragma once

#include <string>

namespace orvanel::terminal {

struct TerminalSize {
    int columns = 0;
    int lines = 0;
};

// Names the size needed and the size the terminal has, then what the window lacks: "Please
// make the window one line taller.", "... 4 columns wider.", or both.
std::string sizeNotice(TerminalSize needed, TerminalSize has);

}  // namespace orvanel::terminal
