// A moment of the machine's monotonic clock.
#pragma once

#include <chrono>

namespace orvanel {

// A moment on the machine's monotonic clock, counted from the machine's start.
using Instant = std::chrono::nanoseconds;

}  // namespace orvanel
