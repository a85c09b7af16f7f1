// Writes mazes into the maze book's form: each maze a run of 5-byte records of two-bit symbols.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/maze_grid.h"

namespace orvanel::maze {

// The symbols of one maze: a plain symbol for passages, walls and pits, an escape and its symbol
// for the hidden and changing kinds. Maze 101's bright passages are written as walls, as they look.
std::vector<std::uint8_t> mazeSymbols(const MazeGrid& grid);

// The whole book from the 101 mazes, which must meet the book's requirements.
std::vector<std::uint8_t> writeBook(std::span<const MazeGrid> mazes);

}  // namespace orvanel::maze
