// The display adapter's text cells, cursor and width.
#pragma once

#include <array>
#include <cstdint>

namespace orvanel {

// The text cells, cursor and width as the display adapter holds them. The text screen owns one of
// these; the machine only reads it when it brings the display up to date.
struct DisplayState {
    static constexpr int cellBytes = 4000;
    std::array<std::uint8_t, cellBytes> cells{};
    int cursorRow = 1;
    int cursorColumn = 1;
    bool cursorVisible = false;
    int width = 80;
};

}  // namespace orvanel
