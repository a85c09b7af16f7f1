/*
 * Turns hand-drawn mazes into the packed book file the game reads, and moves dossiers in and out
 * of the same folder. A test carves corridors into a walled grid; writeBook then tops up its
 * escaped cells, encodes the cells as two-bit symbols and copies the bytes to the maze's record
 * run. The escape count must be settled before encoding, because it decides how many bytes a maze
 * takes.
 */
#include "tests/support/fixture_book.h"

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "console/file_table.h"
#include "console/sim/sim_machine.h"
#include "game/maze_code.h"
#include "tests/support/maze_alphabet.h"

namespace orvanel::test {

namespace {

// The book's symbols for a cell: one plain symbol, or the escape and the escaped symbol.
std::vector<int> symbolsOf(CellValue value) {
    // Symbol 0 is kept for the escape, so plain cells use 1 to 3 and a reader can tell from the
    // first symbol whether a second follows.
    switch (value) {
        case cell::Passage:
            return {1};
        case cell::Wall:
            return {2};
        case cell::Pit:
            return {3};
        case cell::HiddenPassage:
            return {0, 0};
        case cell::CrumblingFloor:
            return {0, 1};
        case cell::ClosingPassage:
            return {0, 2};
        case cell::HiddenWall:
            return {0, 3};
    }
    throw std::invalid_argument("the book cannot hold cell value " + std::to_string(value));
}

bool isEscaped(CellValue value) {
    return symbolsOf(value).size() == 2;
}

// A maze of R records holds exactly 20R - 2000 escaped cells: walls of the bottom border (away
// from the start and the goal) become hidden walls until the count is right.
MazeGrid withEscapeCount(MazeGrid grid, int needed) {
    // Works on a copy, so the caller's maze keeps its plain walls. Escapes already drawn count
    // towards the total, and a maze with too many of them is refused at the end just like one with
    // too few walls to convert.
    int escaped = 0;
    for (CellValue value : grid.cells) {
        escaped += isEscaped(value);
    }
    for (int column = 3; escaped < needed && column <= 77; ++column) {
        if (grid.at(25, column) == cell::Wall) {
            grid.at(25, column) = cell::HiddenWall;
            ++escaped;
        }
    }
    // The top border is used only when the bottom one fell short; together they can add at most 75
    // + 77 = 152 escapes.
    for (int column = 3; escaped < needed && column <= 79; ++column) {
        if (grid.at(1, column) == cell::Wall) {
            grid.at(1, column) = cell::HiddenWall;
            ++escaped;
        }
    }
    if (escaped != needed) {
        throw std::invalid_argument("the fixture maze cannot have the book's escape count");
    }
    return grid;
}

std::vector<std::uint8_t> encode(const MazeGrid& grid) {
    // Escaped cells add two symbols, so the stream is longer than the grid. With 20R - 2000
    // escapes over 2000 cells it is 20R symbols, a multiple of four, which the packing below needs
    // because it reads four at a time.
    std::vector<int> symbols;
    for (CellValue value : grid.cells) {
        for (int symbol : symbolsOf(value)) {
            symbols.push_back(symbol);
        }
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < symbols.size(); i += symbolsPerByte) {
        // The first symbol lands in the highest bits: a passage, a wall and a hidden wall give 1,
        // 2, 0, 3, which pack to 64 + 32 + 0 + 3 = 99.
        bytes.push_back(static_cast<std::uint8_t>(symbols[i] << 6 | symbols[i + 1] << 4 |
                                                  symbols[i + 2] << 2 | symbols[i + 3]));
    }
    return bytes;
}

}  // namespace

MazeGrid walledMaze() {
    MazeGrid grid;
    grid.cells.fill(cell::Wall);
    return grid;
}

void carveRow(MazeGrid& grid, int row, int column, const std::string& symbols) {
    for (char symbol : symbols) {
        grid.at(row, column++) = valueOfSymbol(symbol);
    }
}

void carveColumn(MazeGrid& grid, int column, int fromRow, int toRow, char symbol) {
    for (int row = fromRow; row <= toRow; ++row) {
        grid.at(row, column) = valueOfSymbol(symbol);
    }
}

MazeGrid cornerRouteMaze() {
    MazeGrid grid = walledMaze();
    carveColumn(grid, 2, 2, 24, ' ');
    // 78 cells from column 2 end at column 2 + 78 - 1 = 79.
    carveRow(grid, 24, 2, std::string(78, ' '));
    return grid;
}

MazeGrid shortFallMaze() {
    MazeGrid grid = walledMaze();
    carveColumn(grid, 2, 2, 4, ' ');
    carveColumn(grid, 2, 5, 5, 'o');
    return grid;
}

void ScenarioFolder::writeBook(const std::map<int, MazeGrid>& mazes) const {
    std::vector<std::uint8_t> book(static_cast<std::size_t>(bookRecordCount) * mazeRecordLength);
    for (const auto& [number, grid] : mazes) {
        auto bytes = encode(withEscapeCount(grid, escapedCellCountOf(number)));
        std::copy(bytes.begin(), bytes.end(),
                  book.begin() + static_cast<long>(mazeStartRecord[number] - 1) * mazeRecordLength);
    }
    std::ofstream out(path() / "tome", std::ios::binary);
    out.write(reinterpret_cast<const char*>(book.data()), static_cast<long>(book.size()));
}

void ScenarioFolder::writeDossier(const Dossier& dossier) const {
    sim::SimMachine machine;
    FileTable files(machine, path());
    // The transfer takes a dossier it may also fill, so the const argument is copied first.
    Dossier written = dossier;
    transferDossier(files, written, dossierWrite);
}

Dossier ScenarioFolder::readDossier() const {
    sim::SimMachine machine;
    FileTable files(machine, path());
    Dossier read;
    transferDossier(files, read, dossierRead);
    return read;
}

}  // namespace orvanel::test
