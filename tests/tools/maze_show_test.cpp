/*
 * Checks the coloured drawing of a maze cell by cell instead of comparing whole strings. The
 * drawing is read back into one Look per cell in row order, and single cells are then compared
 * with what a sketched maze should show plain, revealed or under a route. The colour codes and the
 * glyph are spelled out here, so a change to them in showMaze must be made here too.
 */
#include "tools/maze/maze_show.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/maze_sketch.h"

namespace orvanel::maze {
namespace {

enum class Look { black, normal, bright, route, revealed };

// How each cell of the drawing looks, read back from its colour codes and glyphs.
std::vector<Look> looks(const std::string& drawing) {
    std::vector<Look> cells;
    // Holds until the next colour code, so one code can cover a run of cells.
    std::string colour;
    for (std::size_t i = 0; i < drawing.size();) {
        if (drawing[i] == '\x1b') {
            const std::size_t end = drawing.find('m', i);
            colour = drawing.substr(i, end + 1 - i);
            i = end + 1;
        } else if (drawing[i] == ' ') {
            cells.push_back(Look::black);
            ++i;
        } else if (drawing.compare(i, 3, "\u2593") == 0) {
            // Any colour not listed counts as revealed, so that look is not tied to one code.
            cells.push_back(colour == "\x1b[0;97m"   ? Look::bright
                            : colour == "\x1b[0;37m" ? Look::normal
                            : colour == "\x1b[0;93m" ? Look::route
                                                     : Look::revealed);
            // The glyph takes three bytes in UTF-8.
            i += 3;
        } else {
            ++i;  // line ends
        }
    }
    return cells;
}

// Entries count from 1, the vector from 0: row 2, column 3 is entry 83, index 82.
Look at(const std::vector<Look>& cells, int row, int column) {
    return cells.at(cellEntry(row, column) - 1);
}

TEST(MazeShow, LooksLikeTheBoard) {
    const MazeGrid grid = test::sketch({"#E####", "# ohcdwB#"});
    const std::vector<Look> board = looks(showMaze(grid, {}));
    ASSERT_EQ(board.size(), 2000u);
    // A hidden passage must look as black as the pit beside it, a hidden wall like a passage and a
    // bright passage like a wall.
    const std::vector<std::pair<int, Look>> row2 = {
        {1, Look::bright}, {2, Look::normal}, {3, Look::black},  {4, Look::black},
        {5, Look::normal}, {6, Look::normal}, {7, Look::normal}, {8, Look::bright}};
    for (const auto& [column, look] : row2) {
        EXPECT_EQ(at(board, 2, column), look) << column;
    }
    EXPECT_EQ(at(board, 1, 2), Look::bright);    // the entrance, shut during the run
    EXPECT_EQ(at(board, 25, 79), Look::normal);  // the goal

    const std::vector<Look> revealed = looks(showMaze(grid, {nullptr, true}));
    for (int column : {4, 5, 6, 7}) {
        EXPECT_EQ(at(revealed, 2, column), Look::revealed) << column;
    }
    EXPECT_EQ(at(revealed, 2, 3), Look::black);
}

TEST(MazeShow, DrawsTheParRouteOverTheMaze) {
    const MazeGrid grid = test::lCorridor();
    const Route route = solveMaze(MarkerModel(grid));
    const std::vector<Look> drawn = looks(showMaze(grid, {&route, false}));
    // A push leaps two cells, yet the cells leapt over must be painted too.
    for (int row = 2; row <= 24; ++row) {
        EXPECT_EQ(at(drawn, row, 2), Look::route) << row;
    }
    for (int column = 2; column <= 79; ++column) {
        EXPECT_EQ(at(drawn, 24, column), Look::route) << column;
    }
    EXPECT_EQ(at(drawn, 25, 79), Look::route);
    EXPECT_EQ(at(drawn, 23, 3), Look::bright);
}

}  // namespace
}  // namespace orvanel::maze
