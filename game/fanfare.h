// The arrival fanfare, which the Maze 101 finale plays as its background music too.
#pragma once

#include <string_view>

namespace orvanel {

inline constexpr std::string_view fanfare =
    "t230l4o1mncmsc9c9c9mnfo2mncmsc9c9c9mnft115o3mncmsc9c9c9mnfa3o4f1t32n0";

// The fanfare's length in play units: two figures at tempo 230, one at 115, the A, the whole F
// and the closing rest.
inline constexpr long fanfarePlayUnits =
    2 * (151 + 3 * 67 + 151) + (303 + 3 * 135 + 303) + 405 + 1215 + 1092;

}  // namespace orvanel
