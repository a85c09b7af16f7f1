#include "tools/maze/black_fields.h"

namespace orvanel::maze {

namespace {

bool black(CellValue value) {
    return value == cell::Pit || value == cell::HiddenPassage;
}

// Whether the black cells in a line through the hidden passage at `entry`, along the row or down
// the column, make a field with no other hidden passage in it.
bool fieldAlong(const MazeGrid& grid, int entry, bool acrossColumns) {
    int cells = 1;
    for (int way : {-1, 1}) {
        int row = rowOfEntry(entry);
        int column = columnOfEntry(entry);
        while (true) {
            (acrossColumns ? column : row) += way;
            if (row < 1 || row > mazeRows || column < 1 || column > mazeColumns) {
                break;
            }
            const CellValue value = grid.at(row, column);
            if (value == cell::HiddenPassage) {
                return false;
            }
            if (!black(value)) {
                break;
            }
            ++cells;
        }
    }
    return cells >= fewestFieldCells;
}

}  // namespace

int blackFieldsIn(const MazeGrid& grid) {
    int fields = 0;
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        if (grid.entry(entry) == cell::HiddenPassage &&
            (fieldAlong(grid, entry, true) || fieldAlong(grid, entry, false))) {
            ++fields;
        }
    }
    return fields;
}

}  // namespace orvanel::maze
