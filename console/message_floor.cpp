/*
 * Looks through the displayed cells for something readable and, when it finds any, adds the
 * message floor to the instant of presentation.
 */
#include "console/message_floor.h"

#include "console/cell_look.h"

namespace orvanel {

namespace {
constexpr int rows = 25;
constexpr int narrowWidth = 40;
constexpr int wideWidth = 80;
}  // namespace

bool showsText(const DisplayState& state) {
    // A width other than 40 counts as 80 columns.
    int cells = rows * (state.width == narrowWidth ? narrowWidth : wideWidth);
    for (int cell = 0; cell < cells; ++cell) {
        auto offset = static_cast<std::size_t>(2 * cell);
        std::uint8_t character = state.cells[offset];
        CellLook look = lookOf(state.cells[offset + 1]);
        // A reverse cell counts even when it holds a blank.
        if (look.kind == CellLook::Kind::reverse ||
            (look.kind == CellLook::Kind::light && character != ' ' && character != 0)) {
            return true;
        }
    }
    return false;
}

Instant messageShownUntil(const DisplayState& state, Instant presentedAt) {
    return showsText(state) ? presentedAt + messageFloor : Instant{0};
}

}  // namespace orvanel
