#include "game/maze_book.h"

#include "console/run_error.h"

namespace orvanel {

namespace MazeBook {

void readMaze(const MazeRecordReader& readRecord, MazeGrid& grid, int mazeNumber) {
    if (mazeNumber < firstMaze || mazeNumber > finalMaze) {
        throw RunError(errorCode::illegalFunctionCall);
    }
    MazeDecoder decoder(grid);
    for (int record = mazeStartRecord[mazeNumber]; record <= lastRecordOf(mazeNumber); ++record) {
        decoder.decodeRecord(readRecord(record));
    }
    closeMaze(grid, decoder.cellsGiven());
    applyMazeOverrides(mazeNumber, grid);
    // What lies beyond the end of a short book reads as zeros, which decode as hidden passages:
    // played, such a maze could have no pit and no goal in reach, and a run no end.
    if (decoder.cellsGiven() != mazeCellCount || decoder.escapePending()) {
        throw RunError(errorCode::inputPastEnd);
    }
}

}  // namespace MazeBook

}  // namespace orvanel
