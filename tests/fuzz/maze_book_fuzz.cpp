// The maze book decoder on any record run of any maze, read from "tome" as the game reads it:
// the grid holds only cell values the book can give, its border is closed, and Maze 101 shows
// its two bright passages, whatever the grid held before, also when the run is refused.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <span>

#include "console/file_table.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "game/maze_book.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_folder.h"

namespace orvanel::fuzz {
namespace {

constexpr int bookFileNumber = 1;

bool fromTheBook(CellValue value) {
    constexpr CellValue bookValues[] = {
        cell::Passage,        cell::Wall,           cell::Pit,       cell::HiddenPassage,
        cell::CrumblingFloor, cell::ClosingPassage, cell::HiddenWall};
    return std::find(std::begin(bookValues), std::end(bookValues), value) != std::end(bookValues);
}

// The run of maze mazeNumber is written where the book keeps it; the records before it are a
// hole that reads as zeros, and the records after it are missing, as in a book cut short.
void writeBook(int mazeNumber, std::span<const std::uint8_t> run) {
    std::ofstream book(fuzzFolder().path() / std::string(mazeBookFileName),
                       std::ios::binary | std::ios::trunc);
    book.seekp(static_cast<std::streamoff>(mazeStartRecord[mazeNumber] - 1) * mazeRecordLength);
    book.write(reinterpret_cast<const char*>(run.data()), static_cast<std::streamsize>(run.size()));
}

void loadAnyMaze(std::span<const std::uint8_t> input) {
    if (input.empty()) {
        return;
    }
    int mazeNumber = input[0] % finalMaze + 1;
    writeBook(mazeNumber, input.subspan(1));

    sim::SimMachine machine;
    FileTable files(machine, fuzzFolder().path());
    files.openRecordFile(bookFileNumber, mazeBookFileName, mazeRecordLength);
    files.mapFields(bookFileNumber, {mazeRecordLength});
    MazeRecordReader reader = [&files](int record) {
        files.getRecord(bookFileNumber, record);
        MazeRecord bytes;
        for (int position = 1; position <= mazeRecordLength; ++position) {
            bytes[position - 1] = files.fieldByte(bookFileNumber, 1, position);
        }
        return bytes;
    };
    MazeGrid grid;
    grid.cells.fill(cell::Marker);  // what the last turn left on the board
    // A run that does not give exactly its maze's cells is input past end, for the recovery;
    // the grid must still be safe to play.
    try {
        MazeBook::readMaze(reader, grid, mazeNumber);
    } catch (const RunError& error) {
        check(error.code() == errorCode::inputPastEnd, "a broken maze is input past end");
    }
    files.close(bookFileNumber);

    for (int row = 1; row <= mazeRows; ++row) {
        for (int column = 1; column <= mazeColumns; ++column) {
            CellValue value = grid.at(row, column);
            bool brightPassage =
                mazeNumber == finalMaze &&
                std::ranges::count(finalMazeBrightEntries, cellEntry(row, column)) > 0;
            if (brightPassage) {
                check(value == cell::BrightPassage, "Maze 101 shows its bright passages");
            } else {
                check(fromTheBook(value), "every cell is a value the book can give");
            }
            check(!onBorder(cellEntry(row, column)) || !isOpen(value), "the border is closed");
        }
    }
}

}  // namespace
}  // namespace orvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the maze, the rest is its record run.
    orvanel::fuzz::loadAnyMaze({data, size});
    return 0;
}
