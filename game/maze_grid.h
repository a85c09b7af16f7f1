// The grid of one maze: a cell value for each of the board's 2000 cells, in screen order.
#pragma once

#include <array>

#include "game/cell_value.h"

namespace orvanel {

inline constexpr int mazeRows = 25;
inline constexpr int mazeColumns = 80;
inline constexpr int mazeCellCount = mazeRows * mazeColumns;

// Entry k (1..2000) of the cell at a board position (rows 1..25, columns 1..80).
constexpr int cellEntry(int row, int column) {
    return (row - 1) * mazeColumns + column;
}
constexpr int rowOfEntry(int entry) {
    return (entry - 1) / mazeColumns + 1;
}
constexpr int columnOfEntry(int entry) {
    return (entry - 1) % mazeColumns + 1;
}

// The outer rows and columns, whose closed cells keep the marker on the board.
constexpr bool onBorder(int entry) {
    const int row = rowOfEntry(entry);
    const int column = columnOfEntry(entry);
    return row == 1 || row == mazeRows || column == 1 || column == mazeColumns;
}

// The cells every turn sets: the entrance, which closes behind the marker, the marker's start and
// the goal.
inline constexpr int entranceEntry = cellEntry(1, 2);
inline constexpr int startEntry = cellEntry(2, 2);
inline constexpr int goalEntry = cellEntry(25, 79);

struct MazeGrid {
    std::array<CellValue, mazeCellCount> cells{};

    CellValue& entry(int k) { return cells[k - 1]; }
    CellValue entry(int k) const { return cells[k - 1]; }
    CellValue& at(int row, int column) { return entry(cellEntry(row, column)); }
    CellValue at(int row, int column) const { return entry(cellEntry(row, column)); }

    friend bool operator==(const MazeGrid&, const MazeGrid&) = default;
};

}  // namespace orvanel
