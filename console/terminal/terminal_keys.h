// The keys a terminal's description names (its key capabilities), as the PC keys they stand for.
#pragma once

#include <vector>

#include "console/terminal/key_decoder.h"

namespace orvanel::terminal {

// Asked while the terminal's description is set up. Only escape sequences are taken, and none
// longer than the key decoder holds.
std::vector<TerminalKey> describedKeys();

}  // namespace orvanel::terminal
