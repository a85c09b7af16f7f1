// Everything a program's main() needs to run on the terminal it was started in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/machine.h"

namespace orvanel::terminal {

// Runs the program on the terminal: locale, the play folder (chosen by the program's data files,
// play_folder.h), the terminal machine, stderr kept off the screen, signals, and the terminal
// given back on every way out. Returns the exit status only when there is no terminal to run on,
// or another copy plays in the folder; otherwise the program ends through the machine.
int runOnTerminal(const std::function<void(Machine&)>& program,
                  const std::vector<std::string>& dataFiles = {});

}  // namespace orvanel::terminal
