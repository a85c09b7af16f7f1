// Sound time: the interval timer's clock, the 18.2 Hz clock tick and the play unit of 1/32 tick.
#pragma once

#include <cstdint>

#include "console/instant.h"

namespace orvanel {

inline constexpr std::int64_t timerClockHz = 1193180;
inline constexpr std::int64_t timerCountsPerPlayUnit = 2048;
inline constexpr int playUnitsPerTick = 32;
inline constexpr int longestEntryUnits = 65535;

// The length of a number of play units on the machine's clock (2048 / 1193180 s each).
constexpr Instant playUnits(std::int64_t units) {
    return Instant(units * timerCountsPerPlayUnit * 1'000'000'000 / timerClockHz);
}

// The speaker's divisor for a frequency: the timer clock divided by it, rounded down.
constexpr std::uint16_t speakerDivisor(int frequencyHz) {
    return static_cast<std::uint16_t>(timerClockHz / frequencyHz);
}

}  // namespace orvanel
