/*
 * Turns board operations into byte writes on the screen's cell memory, so one attribute byte is at
 * once a cell's colour and its rule value. Clearing comes first, since revealing a grid writes
 * attributes alone and relies on the shade blocks already being there.
 */
#include "game/maze_board.h"

#include "console/text_screen.h"

namespace orvanel {

using namespace boardMark;

CellValue MazeBoard::at(int cell) const {
    return screen_.peekByte(attributeOffset(cell));
}

void MazeBoard::set(int cell, CellValue value) {
    screen_.pokeByte(attributeOffset(cell), value);
}

void MazeBoard::clear() {
    screen_.clear();
    for (int cell = 0; cell < mazeCellCount; ++cell) {
        screen_.pokeByte(attributeOffset(cell), cell::Pit);
        screen_.pokeByte(characterOffset(cell), block);
    }
}

void MazeBoard::reveal(const MazeGrid& grid) {
    for (int cell = 0; cell < mazeCellCount; ++cell) {
        set(cell, grid.cells[cell]);
    }
}

// Has to follow reveal, which would overwrite this cell too. Entry 24 * 80 + 79 = 1999 is cell
// 1998, attribute byte 3997.
void MazeBoard::placeGoal() {
    set(boardCellOf(goalEntry), cell::Goal);
}

void MazeBoard::markEntrance() {
    int entrance = boardCellOf(entranceEntry);
    screen_.pokeByte(characterOffset(entrance), downArrow);
    screen_.pokeByte(attributeOffset(entrance), attribute::reverseBlinking);
}

void MazeBoard::closeEntrance() {
    int entrance = boardCellOf(entranceEntry);
    screen_.pokeByte(characterOffset(entrance), block);
    screen_.pokeByte(attributeOffset(entrance), cell::Wall);
}

}  // namespace orvanel
