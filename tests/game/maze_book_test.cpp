/*
 * Checks the loading of one maze out of a book of packed records. The helpers work as an encoder:
 * cells become two-bit symbols, symbols become records, and FixtureBook lays the record runs of
 * the mazes one behind the other and serves them through a reader that notes each request. The
 * tests then load a maze and look at the grid, the records asked for or the code of the RunError,
 * including what the grid holds after a failed load.
 */
#include "game/maze_book.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/run_error.h"

namespace orvanel {
namespace {

// The symbols of a cell: one plain symbol, or the escape and the escaped symbol.
void appendSymbols(CellValue value, std::vector<int>& symbols) {
    // Starts at 1 because a plain 0 is the escape and stands for no cell.
    for (int s = 1; s <= 3; ++s) {
        if (plainCellValues[s] == value) {
            symbols.push_back(s);
            return;
        }
    }
    // After the escape 0 is a symbol like the others, so a hidden passage is written as 0, 0 and a
    // hidden wall as 0, 3.
    for (int s = 0; s <= 3; ++s) {
        if (escapedCellValues[s] == value) {
            symbols.push_back(0);
            symbols.push_back(s);
            return;
        }
    }
    ADD_FAILURE() << "no symbols for " << int(value);
}

std::vector<MazeRecord> records(const std::vector<int>& symbols) {
    std::vector<MazeRecord> packed(symbols.size() / symbolsPerRecord);
    for (std::size_t i = 0; i < packed.size() * symbolsPerRecord; ++i) {
        // Symbol 22 goes to record 1, byte 0, shifted left by 2, as the third of its byte. Or-ing
        // works because the new records start as zeros.
        packed[i / symbolsPerRecord][(i % symbolsPerRecord) / symbolsPerByte] |=
            static_cast<std::uint8_t>(symbols[i] << (2 * (3 - i % symbolsPerByte)));
    }
    return packed;
}

// Maze n as the book holds it: walls round passages, its escaped cells hidden walls in row 3.
std::vector<CellValue> soundMaze(int maze) {
    std::vector<CellValue> cells(mazeCellCount, cell::Wall);
    for (int row = 2; row <= 24; row += 2) {
        for (int column = 2; column <= 79; ++column) {
            cells[cellEntry(row, column) - 1] = cell::Passage;
        }
    }
    for (int k = 0; k < escapedCellCountOf(maze); ++k) {
        // Seventy cells fit in a row, from column 5 to 74, and the next ones go two rows down: k =
        // 39 is row 3, column 44, and k = 70 is row 5, column 5. Entries count from 1, hence the -
        // 1.
        cells[cellEntry(3 + 2 * (k / 70), 5 + k % 70) - 1] = cell::HiddenWall;
    }
    return cells;
}

// The whole book in memory, noting which records a load asks for; what lies beyond its end
// reads as zeros, as a record file gives it.
struct FixtureBook {
    std::vector<MazeRecord> records;
    // Record numbers in the order of the requests, counted from 1.
    std::vector<int> asked;

    FixtureBook() {
        for (int maze = 1; maze <= finalMaze; ++maze) {
            replaceMaze(maze, soundMaze(maze));
        }
    }

    void replaceMaze(int maze, const std::vector<CellValue>& cells) {
        std::vector<int> symbols;
        for (CellValue value : cells) {
            appendSymbols(value, symbols);
        }
        // Fits the symbols to the maze's run of records, cutting a surplus or filling up with
        // walls, so the mazes after it keep their places.
        symbols.resize(recordCountOf(maze) * symbolsPerRecord, 2);
        // Needs the qualified name, because the member records hides the function here.
        const std::vector<MazeRecord> run = orvanel::records(symbols);
        // Grows the book but doesn't shrink it, so replacing an early maze keeps the later ones.
        records.resize(std::max<std::size_t>(records.size(), lastRecordOf(maze)));
        std::copy(run.begin(), run.end(), records.begin() + mazeStartRecord[maze] - 1);
    }

    MazeRecordReader reader() {
        return [this](int record) {
            asked.push_back(record);
            return record <= static_cast<int>(records.size()) ? records[record - 1] : MazeRecord{};
        };
    }
};

// Gives 0 when the load doesn't throw; an exception of another type passes through and fails the
// test.
int errorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const RunError& error) {
        return error.code();
    }
    return 0;
}

TEST(MazeBook, ReadsOnlyTheRecordRunOfTheMaze) {
    FixtureBook book;
    MazeGrid grid;
    MazeBook::readMaze(book.reader(), grid, 12);
    // Has to stop the test on a mismatch, since front() and back() of an empty vector are
    // undefined.
    ASSERT_EQ(book.asked.size(), 102u);
    EXPECT_EQ(book.asked.front(), 1102);
    EXPECT_EQ(book.asked.back(), 1203);
    std::vector<CellValue> expected = soundMaze(12);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), grid.cells.begin()));
    EXPECT_EQ(grid.at(3, 44), cell::HiddenWall);  // the 40th escaped cell
    EXPECT_EQ(grid.at(3, 45), cell::Wall);
}

TEST(MazeBook, Maze101ShowsItsBrightPassagesWhateverTheBookHolds) {
    FixtureBook book;
    MazeGrid grid;
    MazeBook::readMaze(book.reader(), grid, 101);
    EXPECT_EQ(grid.at(18, 78), cell::BrightPassage);  // a passage in the book
    EXPECT_EQ(grid.at(23, 79), cell::BrightPassage);  // a wall in the book
    // Uses the same grid again, so bright cells left over from maze 101 would show up.
    MazeBook::readMaze(book.reader(), grid, 100);
    EXPECT_EQ(grid.at(18, 78), cell::Passage);
    EXPECT_EQ(grid.at(23, 79), cell::Wall);
}

TEST(MazeBook, ABrokenMazeIsInputPastEndAndLeavesAClosedGrid) {
    struct Case {
        const char* name;
        int maze;
        std::vector<CellValue> cells;
        int lastGiven;  // entries after it are walls
    };
    std::vector<CellValue> openBorder(mazeCellCount, cell::Passage);
    std::vector<CellValue> shortOfOne = openBorder;
    shortOfOne.pop_back();
    const std::vector<Case> cases = {
        // 2000 plain cells where maze 12 needs 40 escaped ones: 40 cells too many.
        {"too many cells", 12, openBorder, mazeCellCount},
        // 1999 cells and then an escape with nothing after it.
        {"an unmatched final escape", 1, shortOfOne, mazeCellCount - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureBook book;
        book.replaceMaze(c.maze, c.cells);
        if (c.lastGiven < mazeCellCount) {
            // Clears the last symbol of the run, a filler wall, to 0. That leaves 1999 passages
            // and an escape with no partner.
            book.records[lastRecordOf(c.maze) - 1].back() &= 0b11'11'11'00;
        }
        MazeGrid grid;
        // Open cells beforehand make sure that the walls found later were written by the load.
        grid.cells.fill(cell::Passage);
        EXPECT_EQ(errorOf([&] { MazeBook::readMaze(book.reader(), grid, c.maze); }),
                  errorCode::inputPastEnd);
        EXPECT_EQ(grid.at(2, 2), cell::Passage);
        EXPECT_EQ(grid.at(24, 79), cell::Passage);
        for (int entry = c.lastGiven + 1; entry <= mazeCellCount; ++entry) {
            EXPECT_EQ(grid.entry(entry), cell::Wall) << entry;
        }
        // The cells given were passages right up to the edge, so a closed border must come from
        // the load itself.
        for (int column = 1; column <= mazeColumns; ++column) {
            EXPECT_FALSE(isOpen(grid.at(1, column))) << column;
            EXPECT_FALSE(isOpen(grid.at(mazeRows, column))) << column;
        }
        for (int row = 1; row <= mazeRows; ++row) {
            EXPECT_FALSE(isOpen(grid.at(row, 1))) << row;
            EXPECT_FALSE(isOpen(grid.at(row, mazeColumns))) << row;
        }
    }
}

TEST(MazeBook, AShortBookIsInputPastEnd) {
    // A book cut after maze 10: maze 11's records read as zeros, ten hidden passages each.
    FixtureBook book;
    book.records.resize(lastRecordOf(10));
    MazeGrid grid;
    EXPECT_EQ(errorOf([&] { MazeBook::readMaze(book.reader(), grid, 11); }),
              errorCode::inputPastEnd);
    EXPECT_EQ(grid.at(2, 2), cell::HiddenPassage);
    // Maze 11 has 101 records of 20 symbols; 2020 zeros pair up into 1010 hidden passages, and the
    // rest of the grid is wall.
    EXPECT_EQ(grid.entry(1010), cell::HiddenPassage);
    EXPECT_EQ(grid.entry(1011), cell::Wall);
    EXPECT_EQ(errorOf([&] { MazeBook::readMaze(book.reader(), grid, 10); }), 0);
}

TEST(MazeBook, RefusesAMazeNumberOutsideTheBook) {
    FixtureBook book;
    MazeGrid grid;
    for (int maze : {0, 102}) {
        EXPECT_EQ(errorOf([&] { MazeBook::readMaze(book.reader(), grid, maze); }),
                  errorCode::illegalFunctionCall)
            << maze;
    }
    // The number is refused before a single record is read.
    EXPECT_TRUE(book.asked.empty());
}

}  // namespace
}  // namespace orvanel
