// Everything a program's main() needs to run on the terminal it was started in.
#pragma once

#include <functional>

#include "console/machine.h"

namespace orvanel::terminal {

// Runs the program on the terminal: locale, the terminal machine, stderr kept off the screen,
// signals, and the terminal given back on every way out. Returns the exit status only when there
// is no terminal to run on; otherwise the program ends through the machine.
int runOnTerminal(const std::function<void(Machine&)>& program);

}  // namespace orvanel::terminal
