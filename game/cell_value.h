// Cell values: a board cell's value is at once what the cell is and the attribute it shows with.
#pragma once

#include <cstdint>

namespace orvanel {

using CellValue = std::uint8_t;

namespace cell {
inline constexpr CellValue HiddenPassage = 0;
inline constexpr CellValue Passage = 6;
inline constexpr CellValue Trail = 7;
inline constexpr CellValue BrightPassage = 10;
inline constexpr CellValue CrumblingFloor = 16;
inline constexpr CellValue ClosingPassage = 18;
inline constexpr CellValue Wall = 24;
inline constexpr CellValue HiddenWall = 32;
inline constexpr CellValue Marker = 42;
inline constexpr CellValue Goal = 64;
inline constexpr CellValue Pit = 128;
}  // namespace cell

// Values below 19 are open to the marker.
constexpr bool isOpen(CellValue value) {
    return value < 19;
}

}  // namespace orvanel
