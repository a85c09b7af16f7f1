// What the page shows of the cell memory: every cell as a glyph in its look at an instant, the
// blinking done by the program, and only the cells that changed given to draw. (The page shows
// the cursor itself, above the cells, where the program sets it, blinking on the same clock.)
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "console/machine.h"

namespace orvanel::web {

struct DrawnCell {
    char32_t glyph = U' ';
    std::uint32_t ink = 0;  // red, green and blue
    std::uint32_t paper = 0;
    bool underlined = false;
    friend bool operator==(const DrawnCell&, const DrawnCell&) = default;
};

class CellPicture {
  public:
    static constexpr int rows = 25;
    static constexpr int widestRow = 80;

    // A cell to draw: its row and column from 0, the number of columns of its row (80, or 40
    // for wide cells) and how it looks.
    using Draw = std::function<void(int row, int column, int rowWidth, const DrawnCell& cell)>;

    // Draws each cell that looks different at `now` from when it was last drawn; every cell the
    // first time, after forget() and when the width changes. Returns whether any was drawn.
    bool update(const DisplayState& state, Instant now, const Draw& draw);
    // The next instant the picture changes by itself (blinking cells or the cursor), if any.
    std::optional<Instant> nextChange(const DisplayState& state, Instant now) const;
    // Whether the cursor's lines are lit at `now`: it is visible and in the lit half of its blink.
    static bool cursorLit(const DisplayState& state, Instant now);
    // The next update draws every cell.
    void forget() { valid_ = false; }

  private:
    std::array<DrawnCell, rows * widestRow> shown_{};
    bool valid_ = false;
    int width_ = widestRow;
};

// How a cell looks when its blinking part is shown or hidden.
DrawnCell drawnCell(std::uint8_t character, std::uint8_t attribute, bool blinkShown);

}  // namespace orvanel::web
