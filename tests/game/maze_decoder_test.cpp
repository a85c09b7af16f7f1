/*
 * Checks how decodeMaze turns records of two-bit symbols into grid cells. Symbols 1, 2 and 3 are
 * passage, wall and pit, while 0 is an escape that gives the symbol after it a second meaning. The
 * tests follow that pairing within a byte, across records and at the very end, and compare the
 * number of cells given with what the grid stores. The last test checks the table that tells where
 * each maze's records start.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/maze_code.h"

namespace orvanel {
namespace {

// Packs symbols four to a byte, the first in the top bits, into records padded with symbol 1.
std::vector<MazeRecord> pack(const std::vector<int>& symbols) {
    // Rounds up to whole records: 21 symbols need 2 records, and the other 19 places are padding.
    std::vector<MazeRecord> records((symbols.size() + symbolsPerRecord - 1) / symbolsPerRecord);
    std::vector<int> padded = symbols;
    padded.resize(records.size() * symbolsPerRecord, 1);
    for (std::size_t i = 0; i < padded.size(); ++i) {
        // The first symbol of a byte is shifted by 6 and the fourth by 0, so 0, 1, 2, 3 pack into
        // 27.
        records[i / symbolsPerRecord][(i % symbolsPerRecord) / symbolsPerByte] |=
            static_cast<std::uint8_t>(padded[i] << (2 * (3 - i % symbolsPerByte)));
    }
    return records;
}

std::vector<CellValue> firstCells(const MazeGrid& grid, int count) {
    return {grid.cells.begin(), grid.cells.begin() + count};
}

TEST(MazeDecoder, ReadsEachByteTopBitsFirst) {
    struct Case {
        const char* name;
        MazeRecord record;
        std::vector<CellValue> cells;
        bool endsOnEscape;
    };
    // An escape and its partner make one cell, so the second case gives 19 cells from 20 symbols.
    // The third has three such pairs, 13 plain passages and a last escape without a partner, which
    // gives no cell: 16 in all.
    const std::vector<Case> cases = {
        {"85 is four passages",
         {85, 85, 85, 85, 85},
         std::vector<CellValue>(20, cell::Passage),
         false},
        {"27 escapes a crumbling floor, then wall and pit",
         {27, 0b10'10'10'10, 0b11'11'11'11, 0b01'01'01'01, 0b10'10'10'10},
         {cell::CrumblingFloor, cell::Wall, cell::Pit, cell::Wall, cell::Wall, cell::Wall,
          cell::Wall, cell::Pit, cell::Pit, cell::Pit, cell::Pit, cell::Passage, cell::Passage,
          cell::Passage, cell::Passage, cell::Wall, cell::Wall, cell::Wall, cell::Wall},
         false},
        {"an escaped 0 is a hidden passage and the next 0 a new escape",
         {0b00'00'00'10, 0b00'11'01'01, 85, 85, 0b01'01'01'00},
         {cell::HiddenPassage, cell::ClosingPassage, cell::HiddenWall, cell::Passage, cell::Passage,
          cell::Passage, cell::Passage, cell::Passage, cell::Passage, cell::Passage, cell::Passage,
          cell::Passage, cell::Passage, cell::Passage, cell::Passage, cell::Passage},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MazeGrid grid;
        const std::vector<MazeRecord> records = {c.record};
        const MazeDecoding decoding = decodeMaze(records, grid);
        EXPECT_EQ(decoding.cellsGiven, static_cast<int>(c.cells.size()));
        EXPECT_EQ(decoding.endsOnEscape, c.endsOnEscape);
        EXPECT_EQ(firstCells(grid, decoding.cellsGiven), c.cells);
    }
}

TEST(MazeDecoder, AnEscapeAtTheEndOfARecordTakesTheNextRecordsFirstSymbol) {
    // Nineteen walls put the escape in the last place of the first record and its partner 3 in the
    // first place of the second.
    std::vector<int> symbols(19, 2);
    symbols.push_back(0);
    symbols.push_back(3);
    MazeGrid grid;
    const MazeDecoding decoding = decodeMaze(pack(symbols), grid);
    EXPECT_EQ(grid.entry(19), cell::Wall);
    EXPECT_EQ(grid.entry(20), cell::HiddenWall);
    EXPECT_EQ(grid.entry(21), cell::Passage);  // the padding, read plainly again
    EXPECT_EQ(decoding.cellsGiven, 20 + 19);
}

TEST(MazeDecoder, AHundredPlainRecordsFillTheGridExactly) {
    std::vector<int> symbols(mazeCellCount);
    for (int k = 0; k < mazeCellCount; ++k) {
        // Repeats 1, 2, 3, so entry 1998 (k = 1997) gets 3, a pit, and entry 2000 gets 2, a wall.
        // A shift by one cell would show at these entries.
        symbols[k] = 1 + k % 3;
    }
    const std::vector<MazeRecord> records = pack(symbols);
    ASSERT_EQ(records.size(), 100u);
    MazeGrid grid;
    const MazeDecoding decoding = decodeMaze(records, grid);
    EXPECT_EQ(decoding.cellsGiven, mazeCellCount);
    EXPECT_FALSE(decoding.endsOnEscape);
    EXPECT_EQ(grid.entry(1), cell::Passage);
    EXPECT_EQ(grid.entry(1998), cell::Pit);
    EXPECT_EQ(grid.entry(1999), cell::Passage);
    EXPECT_EQ(grid.entry(2000), cell::Wall);
}

TEST(MazeDecoder, CellsBeyondTheGridAreCountedButNotStored) {
    // One record too many: its 20 passages would land past entry 2000.
    std::vector<int> symbols(mazeCellCount, 2);
    symbols.resize(mazeCellCount + symbolsPerRecord, 1);
    MazeGrid grid;
    const MazeDecoding decoding = decodeMaze(pack(symbols), grid);
    EXPECT_EQ(decoding.cellsGiven, mazeCellCount + symbolsPerRecord);
    // Still the wall from the symbols, so the surplus passages haven't overwritten the last entry.
    EXPECT_EQ(grid.entry(mazeCellCount), cell::Wall);
}

TEST(MazeRecordRuns, FollowTheStartTable) {
    EXPECT_EQ(bookRecordCount, 10389);
    EXPECT_EQ(recordCountOf(1), 100);
    EXPECT_EQ(escapedCellCountOf(10), 0);
    EXPECT_EQ(escapedCellCountOf(11), 20);
    EXPECT_EQ(mazeStartRecord[12], 1102);
    EXPECT_EQ(lastRecordOf(12), 1203);
    // Each escaped cell costs one symbol more than a plain one: 102 records hold 2040 symbols, 40
    // more than the 2000 cells.
    EXPECT_EQ(escapedCellCountOf(12), 40);
    EXPECT_EQ(escapedCellCountOf(47), 160);
    for (int maze = 1; maze <= finalMaze; ++maze) {
        // A negative count would mean a run too short to fill the grid.
        EXPECT_GE(escapedCellCountOf(maze), 0) << maze;
        EXPECT_LE(recordCountOf(maze), 108) << maze;
    }
}

}  // namespace
}  // namespace orvanel
