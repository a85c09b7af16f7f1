// The board: the screen's own cell memory, where the attribute of every cell is what the cell is.
// The game keeps no other copy; the movement rules read the cells back from the screen.
#pragma once

#include <cstdint>

#include "game/board.h"
#include "game/maze_grid.h"

namespace orvanel {

class TextScreen;

namespace boardMark {
inline constexpr std::uint8_t block = 178;  // every board cell shows this shade block
inline constexpr std::uint8_t downArrow = 25;
}  // namespace boardMark

// The board cell (from 0, in screen order) of a grid entry (from 1), and at row, column (from 1).
constexpr int boardCellOf(int entry) {
    return entry - 1;
}
constexpr int boardCell(int row, int column) {
    return boardCellOf(cellEntry(row, column));
}
// The offsets of a board cell's character and attribute bytes in cell memory.
constexpr int characterOffset(int cell) {
    return 2 * cell;
}
constexpr int attributeOffset(int cell) {
    return 2 * cell + 1;
}

class MazeBoard : public Board {
  public:
    explicit MazeBoard(TextScreen& screen) : screen_(screen) {}

    int rowLength() const override { return mazeColumns; }
    int cellCount() const override { return mazeCellCount; }
    CellValue at(int cell) const override;
    void set(int cell, CellValue value) override;

    // Clears the screen and darkens every cell: attribute 128, then the shade block.
    void clear();
    // Copies the grid into the attributes; the characters stay as they are.
    void reveal(const MazeGrid& grid);
    void placeGoal();
    void markEntrance();
    void closeEntrance();

  private:
    TextScreen& screen_;
};

}  // namespace orvanel
