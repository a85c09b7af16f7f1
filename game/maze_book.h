// The maze book "tome": the 101 mazes, read one maze at a time into the game's grid.
#pragma once

#include <functional>
#include <string_view>

#include "game/maze_code.h"
#include "game/maze_grid.h"

namespace orvanel {

inline constexpr std::string_view mazeBookFileName = "tome";

// Reads one record of the book, numbered from 1; a failure raises the file's RunError.
using MazeRecordReader = std::function<MazeRecord(int record)>;

namespace MazeBook {

// Reads the record run of maze mazeNumber (1..101) into the grid and applies the game's overrides.
// A maze whose records do not give exactly 2000 cells (a short or damaged book) is error 62, input
// past end, for the disk error recovery; the grid it leaves is still one the marker cannot leave:
// cells beyond the 2000th are ignored, cells not given are walls, and open cells on the border
// become walls (as they do in any maze).
void readMaze(const MazeRecordReader& readRecord, MazeGrid& grid, int mazeNumber);

}  // namespace MazeBook

}  // namespace orvanel
