/*
 * Turns pairs of character and attribute bytes into coloured glyphs and passes on only the cells
 * whose look differs from the one last drawn. The blink phase comes from the clock alone, so
 * update() needs no timer: it builds each look with drawnCell() and compares it with the
 * remembered picture. nextChange() tells the caller when that picture goes stale without the
 * program writing to it.
 */
#include "console/web/cell_picture.h"

#include "console/cell_look.h"
#include "console/cp437_glyphs.h"

namespace orvanel::web {

namespace {

// The adapter blinks at about 1.6 Hz.
constexpr Instant blinkHalfPeriod = std::chrono::milliseconds(320);
// The cursor blinks twice as fast.
constexpr Instant cursorHalfPeriod = blinkHalfPeriod / 2;
constexpr std::uint32_t black = 0x000000;
constexpr std::uint8_t blinkBit = 0x80;
constexpr int narrowRow = 40;

// The first half period counts as shown: with 320 ms, instants 0 to 319 ms are shown, 320 to 639
// ms hidden.
bool shownAt(Instant now, Instant halfPeriod) {
    return (now / halfPeriod) % 2 == 0;
}

// The result is always later than `now`: exactly at a flip, 320 ms, it gives 640 ms, so a caller
// sleeping until then makes progress.
Instant nextFlip(Instant now, Instant halfPeriod) {
    return (now / halfPeriod + 1) * halfPeriod;
}

int rowWidthOf(const DisplayState& state) {
    return state.width == narrowRow ? narrowRow : CellPicture::widestRow;
}

}  // namespace

DrawnCell drawnCell(std::uint8_t character, std::uint8_t attribute, bool blinkShown) {
    CellLook look = lookOf(attribute);
    DrawnCell drawn{U' ', normalGreyRgb, black, false};
    if (look.kind == CellLook::Kind::dark) {
        return drawn;
    }
    bool visible = !look.blinking || blinkShown;
    if (look.kind == CellLook::Kind::reverse) {
        // the light cell stays; the character's dark shape is what blinks
        drawn.ink = black;
        drawn.paper = normalGreyRgb;
        drawn.glyph = visible ? glyphOf(character) : U' ';
        return drawn;
    }
    // A hidden cell keeps the blank look set above, so its underline goes out together with its
    // character.
    if (!visible) {
        return drawn;
    }
    drawn.glyph = glyphOf(character);
    drawn.ink = look.bright ? brightGreyRgb : normalGreyRgb;
    drawn.underlined = look.underlined;
    return drawn;
}

bool CellPicture::update(const DisplayState& state, Instant now, const Draw& draw) {
    int width = rowWidthOf(state);
    // The index of a remembered cell depends on the row width: entry 40 is row 0, column 40 at
    // width 80, but row 1, column 0 at width 40. Old entries therefore can't be compared after a
    // change.
    if (width != width_) {
        width_ = width;
        valid_ = false;
    }
    bool blinkShown = shownAt(now, blinkHalfPeriod);
    bool drewAny = false;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < width; ++column) {
            auto index = static_cast<std::size_t>(row * width + column);
            DrawnCell cell =
                drawnCell(state.cells[2 * index], state.cells[2 * index + 1], blinkShown);
            // While valid_ is false nothing is skipped, even a cell that happens to equal its old
            // entry.
            if (valid_ && shown_[index] == cell) {
                continue;
            }
            shown_[index] = cell;
            draw(row, column, width, cell);
            drewAny = true;
        }
    }
    valid_ = true;
    return drewAny;
}

bool CellPicture::cursorLit(const DisplayState& state, Instant now) {
    return state.cursorVisible && shownAt(now, cursorHalfPeriod);
}

std::optional<Instant> CellPicture::nextChange(const DisplayState& state, Instant now) const {
    if (state.cursorVisible) {
        return nextFlip(now, cursorHalfPeriod);  // every flip of the cells is one of the cursor's
    }
    int cells = rows * rowWidthOf(state);
    // Tests the raw attribute bit, in the odd byte of each pair, and only over the cells the
    // current width shows.
    for (int index = 0; index < cells; ++index) {
        if ((state.cells[static_cast<std::size_t>(2 * index + 1)] & blinkBit) != 0) {
            return nextFlip(now, blinkHalfPeriod);
        }
    }
    return std::nullopt;
}

}  // namespace orvanel::web
