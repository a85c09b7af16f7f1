/*
 * Checks a maze's way from source text to grid to the packed bytes of the book and back, and the
 * rules a grid must meet on that way. Faults in a text, a grid or a book come back as lists of
 * messages, which the tests search for telling words, while writeBook throws. The book tests share
 * one set of sound mazes and damage a single maze or the finished bytes.
 */
#include "tools/maze/maze_source.h"

#include <gtest/gtest.h>

#include "game/maze_code.h"
#include "tests/tools/maze_sketch.h"
#include "tools/maze/maze_requirements.h"
#include "tools/maze/tome_writer.h"

namespace orvanel::maze {
namespace {

// Looks for the words inside each message, so other problems in the list do not matter; an empty
// list gives false.
bool mentions(const std::vector<std::string>& problems, const std::string& words) {
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& problem) {
        return problem.find(words) != std::string::npos;
    });
}

TEST(MazeSource, ReadsEveryKindAndWritesItBackTheSame) {
    const MazeGrid grid = test::sketch({"#E##", "# ohcdw#", "#B"});
    // The entrance, drawn as E, is stored as a plain wall.
    EXPECT_EQ(grid.at(1, 2), cell::Wall);
    EXPECT_EQ(grid.at(2, 2), cell::Passage);
    EXPECT_EQ(grid.at(2, 3), cell::Pit);
    EXPECT_EQ(grid.at(2, 4), cell::HiddenPassage);
    EXPECT_EQ(grid.at(2, 5), cell::CrumblingFloor);
    EXPECT_EQ(grid.at(2, 6), cell::ClosingPassage);
    EXPECT_EQ(grid.at(2, 7), cell::HiddenWall);
    EXPECT_EQ(grid.at(3, 2), cell::BrightPassage);
    const std::string text = formatMazeSource(grid);
    EXPECT_EQ(text.substr(0, 4), "#E##");
    // A line is 80 cells and a line end, 81 characters, so this is row 25 from column 79. The
    // sketch drew only walls there; the goal's G does not come from it.
    EXPECT_EQ(text.substr(24 * 81 + 78, 3), "G#\n");
    const ParsedMaze again = parseMazeSource(text);
    // sketch drops the parser's problems, so only this second reading shows that the written text
    // has no fault.
    EXPECT_TRUE(again.problems.empty());
    EXPECT_EQ(again.grid, grid);
}

TEST(MazeSource, NamesTheLineOfEveryFault) {
    std::string text = formatMazeSource(test::lCorridor());
    text[81 * 2 + 5] = '?';              // line 3, column 6
    text.erase(81 * 4, 1);               // line 5 one character short
    text = text.substr(0, 81 * 24 - 1);  // and only 24 lines
    const ParsedMaze parsed = parseMazeSource(text);
    EXPECT_TRUE(mentions(parsed.problems, "line 3, column 6: unknown cell '?'"));
    EXPECT_TRUE(mentions(parsed.problems, "line 5, column 1: 79 characters"));
    EXPECT_TRUE(mentions(parsed.problems, "24 lines, not 25"));
}

TEST(MazeRequirements, RefuseEachBrokenRule) {
    const MazeGrid sound = test::lCorridor();
    EXPECT_TRUE(mazeProblems(sound, 1).empty());
    struct Case {
        const char* name;
        int row;
        int column;
        CellValue value;
        int maze;
        std::string words;
    };
    // In the last case the cell is a wall already, so the grid stays sound and only the check as
    // maze 11 makes it fail.
    const std::vector<Case> cases = {
        {"open border", 1, 40, cell::Passage, 1, "the border is open at row 1, column 40"},
        {"pit on the border", 12, 80, cell::Pit, 1, "the border is open at row 12, column 80"},
        {"closed start", 2, 2, cell::Wall, 1, "the start, row 2, column 2, is not open"},
        {"an escaped cell too many", 10, 10, cell::HiddenWall, 1, "1 escaped cells, not 0"},
        {"a bright passage outside Maze 101", 18, 78, cell::BrightPassage, 100,
         "only Maze 101 has them"},
        {"a maze of level 2 without its escaped cells", 10, 10, cell::Wall, 11,
         "0 escaped cells, not 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps the faults from adding up.
        MazeGrid grid = sound;
        grid.at(c.row, c.column) = c.value;
        EXPECT_TRUE(mentions(mazeProblems(grid, c.maze), c.words));
    }
    MazeGrid hiddenBorder = sound;
    hiddenBorder.at(1, 40) = cell::HiddenWall;
    // A hidden wall closes the border, but it is still an escaped cell too many for maze 1, so the
    // list is searched for the border and not expected to be empty.
    EXPECT_FALSE(mentions(mazeProblems(hiddenBorder, 1), "border"));
}

// The 101 mazes of a book with every maze sound: the corridor, with its escaped cells as hidden
// walls in the top rows, and Maze 101's bright passages.
std::vector<MazeGrid> soundBook() {
    std::vector<MazeGrid> mazes;
    for (int maze = 1; maze <= finalMaze; ++maze) {
        MazeGrid grid = test::lCorridor();
        // Fills columns 5 to 74 row by row from row 2, clear of the corridor in column 2: the 20
        // escaped cells of maze 11 take row 2, columns 5 to 24.
        for (int k = 0; k < escapedCellCountOf(maze); ++k) {
            grid.at(2 + k / 70, 5 + k % 70) = cell::HiddenWall;
        }
        applyMazeOverrides(maze, grid);
        mazes.push_back(grid);
    }
    return mazes;
}

TEST(TomeWriter, WritesEveryMazeIntoItsRecordsAndReadsItBack) {
    const std::vector<MazeGrid> mazes = soundBook();
    const std::vector<std::uint8_t> book = writeBook(mazes);
    ASSERT_EQ(book.size(), 10389u * 5);
    EXPECT_EQ(book, writeBook(mazes));
    // Maze 11 starts at record 1001: a row of walls, then wall, passage, wall, wall.
    EXPECT_EQ(book[(1001 - 1) * 5], 0b10'10'10'10);
    // A symbol takes two bits, the first cell in the highest, so a row of 80 plain cells fills 20
    // bytes and row 2 starts here.
    EXPECT_EQ(book[(1001 - 1) * 5 + 20], 0b10'01'10'10);
    std::vector<std::string> problems;
    const std::vector<BookMaze> read = readBook(book, problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(read.size(), 101u);
    for (int maze = 1; maze <= finalMaze; ++maze) {
        EXPECT_TRUE(read[maze - 1].problems.empty()) << maze;
        EXPECT_EQ(read[maze - 1].grid, mazes[maze - 1]) << maze;
    }
}

TEST(TomeWriter, RefusesAMazeThatDoesNotFillItsRecords) {
    std::vector<MazeGrid> mazes = soundBook();
    // Index 11 is maze 12, as the vector starts with maze 1.
    mazes[11].at(5, 5) = cell::CrumblingFloor;  // one escaped cell too many for maze 12
    EXPECT_THROW(writeBook(mazes), std::invalid_argument);
}

TEST(BookCheck, FindsAShortBookAndAMazeEndingOnAnEscape) {
    std::vector<std::uint8_t> book = writeBook(soundBook());
    std::vector<std::string> problems;
    // Leaves off the last record of five bytes; readBook reports the wrong size instead of
    // throwing.
    readBook(std::span(book).first(book.size() - 5), problems);
    EXPECT_TRUE(mentions(problems, "the book holds 51940 bytes, not 51945"));

    // The last symbol of maze 1 (a wall at cell 2000) made an escape.
    book[100 * 5 - 1] &= 0b11'11'11'00;
    problems.clear();
    const std::vector<BookMaze> read = readBook(book, problems);
    // Maze 1 has 100 records of 20 symbols and no escaped cells, one symbol for each of its 2000
    // cells. An escape in the last place has no symbol after it, so cell 2000 is never completed.
    EXPECT_TRUE(mentions(read[0].problems, "1999 cells, not 2000"));
    EXPECT_TRUE(mentions(read[0].problems, "unmatched escape"));
    EXPECT_EQ(read[0].grid.entry(2000), cell::Wall);  // made safe as the game would
}

}  // namespace
}  // namespace orvanel::maze
