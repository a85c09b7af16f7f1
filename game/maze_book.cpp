#include "game/maze_book.h"

#include "console/run_error.h"

namespace orvanel {

namespace {

bool onBorder(int entry) {
    const int row = rowOfEntry(entry);
    const int column = columnOfEntry(entry);
    return row == 1 || row == mazeRows || column == 1 || column == mazeColumns;
}

}  // namespace

void closeMaze(MazeGrid& grid, int cellsGiven) {
    for (int entry = cellsGiven + 1; entry <= mazeCellCount; ++entry) {
        grid.entry(entry) = cell::Wall;
    }
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        if (onBorder(entry) && isOpen(grid.entry(entry))) {
            grid.entry(entry) = cell::Wall;
        }
    }
}

namespace MazeBook {

void readMaze(const MazeRecordReader& readRecord, MazeGrid& grid, int mazeNumber) {
    if (mazeNumber < 1 || mazeNumber > mazeCount) {
        throw RunError(errorCode::illegalFunctionCall);
    }
    MazeDecoder decoder(grid);
    for (int record = mazeStartRecord[mazeNumber]; record <= lastRecordOf(mazeNumber); ++record) {
        decoder.decodeRecord(readRecord(record));
    }
    closeMaze(grid, decoder.cellsGiven());
    applyMazeOverrides(mazeNumber, grid);
}

}  // namespace MazeBook

}  // namespace orvanel
