/*
 * Checks mazes against what the book requires, as a single grid or as a whole book of bytes.
 * readBook cuts the book into each maze's records, decodes them, lets mazeProblems judge the
 * decoded grid, and then closes the maze and applies its overrides. The grid it hands back is
 * therefore the loaded one, while the problems beside it speak of the decoded one. Problems are
 * gathered as text instead of stopping at the first.
 */
#include "tools/maze/maze_requirements.h"

#include <algorithm>

#include "game/cell_rule.h"
#include "game/maze_code.h"
#include "tools/maze/maze_source.h"

namespace orvanel::maze {

namespace {

bool isEscaped(CellValue value) {
    return std::find(escapedCellValues.begin(), escapedCellValues.end(), value) !=
           escapedCellValues.end();
}

std::string cellName(int entry) {
    return "row " + std::to_string(rowOfEntry(entry)) + ", column " +
           std::to_string(columnOfEntry(entry));
}

bool isFinalBrightEntry(int maze, int entry) {
    return maze == finalMaze &&
           std::find(finalMazeBrightEntries.begin(), finalMazeBrightEntries.end(), entry) !=
               finalMazeBrightEntries.end();
}

}  // namespace

int escapedCellsIn(const MazeGrid& grid) {
    return static_cast<int>(std::count_if(grid.cells.begin(), grid.cells.end(), isEscaped));
}

std::vector<std::string> mazeProblems(const MazeGrid& grid, int maze) {
    std::vector<std::string> problems;
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        const CellValue value = grid.entry(entry);
        if (value == cell::BrightPassage && !isFinalBrightEntry(maze, entry)) {
            problems.push_back("a bright passage at " + cellName(entry) +
                               ": only Maze 101 has them, at its two places");
        }
        // The entrance and the goal are the two places where the border may be open; at the others
        // the value must hold the marker.
        if (onBorder(entry) && entry != entranceEntry && entry != goalEntry &&
            !holdsTheMarker(value)) {
            problems.push_back("the border is open at " + cellName(entry));
        }
    }
    if (!isOpen(grid.at(2, 2))) {
        problems.push_back("the start, row 2, column 2, is not open");
    }
    const int escaped = escapedCellsIn(grid);
    if (escaped != escapedCellCountOf(maze)) {
        problems.push_back(std::to_string(escaped) + " escaped cells, not " +
                           std::to_string(escapedCellCountOf(maze)));
    }
    return problems;
}

std::vector<BookMaze> readBook(std::span<const std::uint8_t> book,
                               std::vector<std::string>& problems) {
    const std::size_t expected = static_cast<std::size_t>(bookRecordCount) * mazeRecordLength;
    if (book.size() != expected) {
        problems.push_back("the book holds " + std::to_string(book.size()) + " bytes, not " +
                           std::to_string(expected));
        // The copies below rely on the full length to stay inside the book, so nothing is decoded
        // from a wrong one and the caller gets no mazes.
        return {};
    }
    std::vector<BookMaze> mazes(finalMaze);
    for (int maze = 1; maze <= finalMaze; ++maze) {
        BookMaze& read = mazes[maze - 1];
        std::vector<MazeRecord> records(static_cast<std::size_t>(recordCountOf(maze)));
        for (std::size_t i = 0; i < records.size(); ++i) {
            // Start records count from 1, indexes from 0: with a start record of 3, the second
            // record (i = 1) has index 3 and begins at byte 3 * mazeRecordLength.
            const std::size_t record = static_cast<std::size_t>(mazeStartRecord[maze]) - 1 + i;
            std::copy_n(book.begin() + static_cast<std::ptrdiff_t>(record * mazeRecordLength),
                        mazeRecordLength, records[i].begin());
        }
        const MazeDecoding decoding = decodeMaze(records, read.grid);
        if (decoding.cellsGiven != mazeCellCount) {
            read.problems.push_back(std::to_string(decoding.cellsGiven) + " cells, not " +
                                    std::to_string(mazeCellCount));
        }
        if (decoding.endsOnEscape) {
            read.problems.push_back("its records end on an unmatched escape");
        }
        // A wrong cell count is already reported above; the cell checks mean something only on a
        // fully decoded grid.
        if (decoding.cellsGiven == mazeCellCount) {
            for (std::string& problem : mazeProblems(read.grid, maze)) {
                read.problems.push_back(std::move(problem));
            }
        }
        // Has to come after the checks, which must see the cells as the records give them, before
        // these two calls work on the grid.
        closeMaze(read.grid, decoding.cellsGiven);
        applyMazeOverrides(maze, read.grid);
    }
    return mazes;
}

}  // namespace orvanel::maze
