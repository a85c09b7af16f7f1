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
// A maze that breaks the book's rules still leaves a grid the marker cannot leave: cells beyond
// the 2000th are ignored, cells not given are walls, an escape left unmatched at the end gives no
// cell, and open cells on the border become walls.
void readMaze(const MazeRecordReader& readRecord, MazeGrid& grid, int mazeNumber);

}  // namespace MazeBook

}  // namespace orvanel
