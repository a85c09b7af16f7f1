// A string capability of the terminal in use, from its terminfo description.
#pragma once

#include <string>

namespace orvanel::terminal {

// The capability as bytes to write straight to the terminal: its padding ("$<2>"), which only
// curses' own output acts on, taken out; empty where the terminal has none.
std::string capability(const char* name);

}  // namespace orvanel::terminal
