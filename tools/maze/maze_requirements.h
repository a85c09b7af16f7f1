// What the game requires of every maze in the book, and of the book as a whole.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/maze_grid.h"

namespace orvanel::maze {

// The problems of one maze as its source gives it (empty: it may go into the book).
std::vector<std::string> mazeProblems(const MazeGrid& grid, int maze);

struct BookMaze {
    MazeGrid grid;  // as the game loads it
    std::vector<std::string> problems;
};

// Decodes every maze of a book and checks it; a book of the wrong length is one problem.
std::vector<BookMaze> readBook(std::span<const std::uint8_t> book,
                               std::vector<std::string>& problems);

int escapedCellsIn(const MazeGrid& grid);

}  // namespace orvanel::maze
