// How the maze book codes its mazes: the record runs of the 101 mazes and the two-bit symbol
// stream that gives their cells.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/maze_level.h"
#include "game/maze_grid.h"

namespace orvanel {

inline constexpr int mazeRecordLength = 5;
inline constexpr int symbolsPerRecord = 20;
inline constexpr int symbolsPerByte = 4;

// Entries 1..102: maze n lies in records mazeStartRecord[n] .. mazeStartRecord[n + 1] - 1.
inline constexpr std::array<int, finalMaze + 2> mazeStartRecord = {
    0,  // there is no maze 0
    1,    101,  201,  301,  401,  501,  601,  701,  801,   901,   1001,  1102, 1204, 1306, 1408,
    1510, 1612, 1714, 1816, 1918, 2020, 2123, 2228, 2331,  2434,  2536,  2639, 2743, 2845, 2949,
    3053, 3155, 3258, 3362, 3465, 3569, 3673, 3777, 3880,  3984,  4087,  4192, 4297, 4403, 4509,
    4615, 4721, 4829, 4934, 5039, 5146, 5249, 5353, 5456,  5560,  5664,  5766, 5870, 5973, 6076,
    6180, 6282, 6385, 6488, 6589, 6691, 6793, 6896, 6999,  7101,  7204,  7308, 7411, 7514, 7617,
    7719, 7822, 7925, 8027, 8129, 8232, 8336, 8441, 8544,  8647,  8751,  8854, 8957, 9059, 9160,
    9262, 9364, 9465, 9570, 9674, 9776, 9878, 9980, 10082, 10185, 10287, 10390};

inline constexpr int bookRecordCount = mazeStartRecord[finalMaze + 1] - 1;

constexpr int lastRecordOf(int maze) {
    return mazeStartRecord[maze + 1] - 1;
}
constexpr int recordCountOf(int maze) {
    return mazeStartRecord[maze + 1] - mazeStartRecord[maze];
}
// Each escaped cell takes two of the maze's symbols, every other cell one.
constexpr int escapedCellCountOf(int maze) {
    return symbolsPerRecord * recordCountOf(maze) - mazeCellCount;
}

// Symbols 1..3 on their own; entry 0 is never looked up, as symbol 0 is the escape.
inline constexpr std::array<CellValue, 4> plainCellValues = {cell::Wall, cell::Passage, cell::Wall,
                                                             cell::Pit};
inline constexpr std::uint8_t escapeSymbol = 0;
// The symbol after an escape.
inline constexpr std::array<CellValue, 4> escapedCellValues = {
    cell::HiddenPassage, cell::CrumblingFloor, cell::ClosingPassage, cell::HiddenWall};

// Maze 101 shows two bright passages where the book may have anything.
inline constexpr std::array<int, 2> finalMazeBrightEntries = {cellEntry(18, 78), cellEntry(23, 79)};

using MazeRecord = std::array<std::uint8_t, mazeRecordLength>;

// Reads a maze's symbol stream record by record into a grid, entries 1, 2, 3 ... in order. An
// escape at the end of a record carries over to the next one. Cells the stream gives beyond the
// grid's last entry are counted but not stored.
class MazeDecoder {
  public:
    explicit MazeDecoder(MazeGrid& grid) : grid_(grid) {}

    void decodeRecord(const MazeRecord& record);
    int cellsGiven() const { return cellsGiven_; }
    bool escapePending() const { return escapePending_; }

  private:
    void store(CellValue value);

    MazeGrid& grid_;
    int cellsGiven_ = 0;
    bool escapePending_ = false;
};

struct MazeDecoding {
    int cellsGiven = 0;
    bool endsOnEscape = false;
};

MazeDecoding decodeMaze(std::span<const MazeRecord> records, MazeGrid& grid);

// Makes a maze that breaks the book's rules safe to play: the cells its records did not give
// become walls, and so do open cells on the border.
void closeMaze(MazeGrid& grid, int cellsGiven);

// The game's own changes to a maze as loaded: Maze 101's bright passages.
void applyMazeOverrides(int maze, MazeGrid& grid);

}  // namespace orvanel
