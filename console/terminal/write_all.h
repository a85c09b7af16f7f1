// Writes a whole text to a descriptor, as long as the other end takes it.
#pragma once

#include <string_view>

namespace orvanel::terminal {

// Stops where the other end is gone; whoever waits on it next notices.
void writeAll(int fd, std::string_view text);

}  // namespace orvanel::terminal
