#include "game/maze_book.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/run_error.h"

namespace orvanel {
namespace {

constexpr std::uint8_t fourPassages = 0b01'01'01'01;
constexpr std::uint8_t fourWalls = 0b10'10'10'10;

// A book of the full length in which every record holds twenty walls, read from memory, noting
// which records the load asked for.
struct FixtureBook {
    std::vector<MazeRecord> records = std::vector<MazeRecord>(
        bookRecordCount, MazeRecord{fourWalls, fourWalls, fourWalls, fourWalls, fourWalls});
    std::vector<int> asked;

    MazeRecordReader reader() {
        return [this](int record) {
            asked.push_back(record);
            return records.at(record - 1);
        };
    }
};

TEST(MazeBook, ReadsOnlyTheRecordRunOfTheMaze) {
    FixtureBook book;
    // Maze 12: 102 records. After its first row of walls, three records of hidden passages.
    for (int record = 1106; record <= 1108; ++record) {
        book.records[record - 1] = {0, 0, 0, 0, 0};
    }
    MazeGrid grid;
    MazeBook::readMaze(book.reader(), grid, 12);
    ASSERT_EQ(book.asked.size(), 102u);
    EXPECT_EQ(book.asked.front(), 1102);
    EXPECT_EQ(book.asked.back(), 1203);
    // The walls of the other records give more than 2000 cells: those beyond are dropped.
    EXPECT_EQ(grid.at(2, 2), cell::HiddenPassage);
    EXPECT_EQ(grid.at(2, 30), cell::HiddenPassage);
    EXPECT_EQ(grid.at(2, 31), cell::Wall);
    EXPECT_EQ(grid.at(25, 80), cell::Wall);
}

TEST(MazeBook, Maze101ShowsItsBrightPassagesWhateverTheBookHolds) {
    FixtureBook book;
    MazeGrid grid;
    MazeBook::readMaze(book.reader(), grid, 101);
    EXPECT_EQ(grid.at(18, 78), cell::BrightPassage);
    EXPECT_EQ(grid.at(23, 79), cell::BrightPassage);
    MazeBook::readMaze(book.reader(), grid, 100);
    EXPECT_EQ(grid.at(18, 78), cell::Wall);
}

TEST(MazeBook, AMazeThatBreaksTheRulesStillLeavesAClosedGrid) {
    // Maze 1 given as passages only, ending early on an unmatched escape: its open border is
    // closed and the cells it does not give are walls, whatever the grid held before.
    FixtureBook book;
    for (int record = 1; record <= 99; ++record) {
        book.records[record - 1] = {fourPassages, fourPassages, fourPassages, fourPassages,
                                    fourPassages};
    }
    book.records[99] = {fourPassages, fourPassages, fourPassages, fourPassages, 0b01'01'00'00};
    MazeGrid grid;
    grid.cells.fill(cell::Passage);
    MazeBook::readMaze(book.reader(), grid, 1);
    EXPECT_EQ(grid.at(2, 2), cell::Passage);
    EXPECT_EQ(grid.at(24, 79), cell::Passage);
    EXPECT_EQ(grid.at(25, 77), cell::Wall);  // cell 1997, the last one given, on the border
    EXPECT_EQ(grid.entry(1999), cell::Wall);
    EXPECT_EQ(grid.entry(2000), cell::Wall);
    for (int column = 1; column <= mazeColumns; ++column) {
        EXPECT_FALSE(isOpen(grid.at(1, column))) << column;
        EXPECT_FALSE(isOpen(grid.at(mazeRows, column))) << column;
    }
    for (int row = 1; row <= mazeRows; ++row) {
        EXPECT_FALSE(isOpen(grid.at(row, 1))) << row;
        EXPECT_FALSE(isOpen(grid.at(row, mazeColumns))) << row;
    }
}

TEST(MazeBook, RefusesAMazeNumberOutsideTheBook) {
    FixtureBook book;
    MazeGrid grid;
    for (int maze : {0, 102}) {
        try {
            MazeBook::readMaze(book.reader(), grid, maze);
            ADD_FAILURE() << maze;
        } catch (const RunError& error) {
            EXPECT_EQ(error.code(), errorCode::illegalFunctionCall);
        }
    }
    EXPECT_TRUE(book.asked.empty());
}

}  // namespace
}  // namespace orvanel
