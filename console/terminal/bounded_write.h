// Writes to a terminal that may have stopped reading: as much as it takes within a bounded
// time, never waiting longer. Safe to call from a signal handler.
#pragma once

#include <cstddef>

namespace orvanel::terminal {

// Returns whether everything was written.
bool writeWithinPatience(int fd, const char* bytes, std::size_t length);

}  // namespace orvanel::terminal
