/*
 * Packs maze grids into the book's bytes in two steps. mazeSymbols turns each cell into one plain
 * symbol or an escape pair, and writeBook checks that a maze's symbols fill its records before
 * packing them four to a byte. Whatever does not fit is thrown as std::invalid_argument, so no
 * partial book is returned.
 */
#include "tools/maze/tome_writer.h"

#include <algorithm>
#include <stdexcept>

#include "game/maze_code.h"

namespace orvanel::maze {

namespace {

int plainSymbolOf(CellValue value) {
    // The search skips index 0, so a match is 1 or more; the caller's test for plain > 0 rests on
    // this.
    const auto found = std::find(plainCellValues.begin() + 1, plainCellValues.end(), value);
    return found == plainCellValues.end() ? -1 : static_cast<int>(found - plainCellValues.begin());
}

int escapedSymbolOf(CellValue value) {
    const auto found = std::find(escapedCellValues.begin(), escapedCellValues.end(), value);
    return found == escapedCellValues.end() ? -1
                                            : static_cast<int>(found - escapedCellValues.begin());
}

}  // namespace

std::vector<std::uint8_t> mazeSymbols(const MazeGrid& grid) {
    std::vector<std::uint8_t> symbols;
    symbols.reserve(mazeCellCount * 2);
    for (CellValue value : grid.cells) {
        // Changes the loop's copy only; the grid keeps its cell, but the book no longer tells the
        // two kinds apart.
        if (value == cell::BrightPassage) {
            value = cell::Wall;
        }
        if (const int plain = plainSymbolOf(value); plain > 0) {
            symbols.push_back(static_cast<std::uint8_t>(plain));
        } else if (const int escaped = escapedSymbolOf(value); escaped >= 0) {
            symbols.push_back(escapeSymbol);
            symbols.push_back(static_cast<std::uint8_t>(escaped));
        } else {
            throw std::invalid_argument("a cell value the book cannot hold");
        }
    }
    return symbols;
}

std::vector<std::uint8_t> writeBook(std::span<const MazeGrid> mazes) {
    if (mazes.size() != finalMaze) {
        throw std::invalid_argument("the book holds exactly 101 mazes");
    }
    std::vector<std::uint8_t> book;
    book.reserve(static_cast<std::size_t>(bookRecordCount) * mazeRecordLength);
    for (int maze = 1; maze <= finalMaze; ++maze) {
        const std::vector<std::uint8_t> symbols = mazeSymbols(mazes[maze - 1]);
        // Whole records also mean whole bytes, which keeps the reads up to i + 3 below inside the
        // symbols.
        if (symbols.size() != static_cast<std::size_t>(recordCountOf(maze) * symbolsPerRecord)) {
            throw std::invalid_argument("maze " + std::to_string(maze) +
                                        " does not fill its records exactly");
        }
        for (std::size_t i = 0; i < symbols.size(); i += symbolsPerByte) {
            // The first symbol takes the top two bits: 1, 0, 2, 3 becomes 01 00 10 11, or 75.
            book.push_back(static_cast<std::uint8_t>(symbols[i] << 6 | symbols[i + 1] << 4 |
                                                     symbols[i + 2] << 2 | symbols[i + 3]));
        }
    }
    return book;
}

}  // namespace orvanel::maze
