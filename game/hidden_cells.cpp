/*
 * Pokes the dark attribute of a cell before its block character, so that no block shows briefly in
 * an old colour.
 */
#include "game/hidden_cells.h"

#include "console/text_screen.h"
#include "game/maze_board.h"

namespace orvanel {

void fillWithHiddenCells(TextScreen& screen) {
    for (int cell = 0; cell < mazeCellCount; ++cell) {
        screen.pokeByte(attributeOffset(cell), attribute::dark);
        screen.pokeByte(characterOffset(cell), boardMark::block);
    }
}

}  // namespace orvanel
