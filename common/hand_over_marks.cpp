/*
 * Pokes the marks by cell offset rather than printing them, then places the cursor with an
 * ordinary locate.
 */
#include "common/hand_over_marks.h"

#include <array>

#include "console/text_screen.h"

namespace orvanel {

namespace {
constexpr int fullBlock = 219;
constexpr std::array markOffsets = {cellOffset(2, 1), cellOffset(2, 80), cellOffset(24, 80),
                                    cellOffset(24, 1)};
}  // namespace

void drawHandOverMarks(TextScreen& screen) {
    for (int offset : markOffsets) {
        screen.pokeByte(offset, fullBlock);
    }
    for (int offset : markOffsets) {
        // A cell's attribute byte directly follows its character byte, hence offset + 1.
        screen.pokeByte(offset + 1, attribute::bright);
    }
    screen.locate(1, 1);
}

}  // namespace orvanel
