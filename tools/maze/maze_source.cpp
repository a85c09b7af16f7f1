/*
 * Converts between a maze grid and its text form, one character per cell and one line per row.
 * parseMazeSource reads on past errors and lists them beside the grid, where cells it could not
 * read remain walls, so callers must look at the problems before using the grid. formatMazeSource
 * goes the other way and puts the entrance and goal characters back by position, since the grid
 * keeps both as walls.
 */
#include "tools/maze/maze_source.h"

#include <optional>

namespace orvanel::maze {

namespace {

std::optional<CellValue> valueOf(char character) {
    if (character == symbol::entrance || character == symbol::goal) {
        return cell::Wall;
    }
    for (const KindLetter& letter : kindLetters) {
        if (letter.symbol == character) {
            return letter.kind;
        }
    }
    return std::nullopt;
}

// A wall, or a value without a letter, is drawn as the entrance or the goal at their places.
char symbolOf(CellValue value, int entry) {
    for (const KindLetter& letter : kindLetters) {
        // Walls are passed over even if the table has a letter for them, so that those at the
        // entrance and the goal get their own characters below.
        if (letter.kind == value && value != cell::Wall) {
            return letter.symbol;
        }
    }
    if (entry == entranceEntry) {
        return symbol::entrance;
    }
    return entry == goalEntry ? symbol::goal : symbol::wall;
}

std::string where(int row, int column) {
    return "line " + std::to_string(row) + ", column " + std::to_string(column);
}

}  // namespace

ParsedMaze parseMazeSource(std::string_view text) {
    ParsedMaze parsed;
    parsed.grid.cells.fill(cell::Wall);
    int row = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A newline at the very end leaves the text empty and starts no further row.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        ++row;
        if (row > mazeRows) {
            // One empty line after the last row is let through if nothing follows it.
            if (!line.empty() || !text.empty()) {
                parsed.problems.push_back("more than " + std::to_string(mazeRows) + " lines");
            }
            break;
        }
        if (line.size() != mazeColumns) {
            parsed.problems.push_back(where(row, 1) + ": " + std::to_string(line.size()) +
                                      " characters, not " + std::to_string(mazeColumns));
        }
        // A line of the wrong length is still read as far as it goes: one that is two characters
        // short leaves its last two cells as walls, and characters beyond the last column are
        // ignored.
        for (int column = 1; column <= std::min<int>(mazeColumns, line.size()); ++column) {
            const std::optional<CellValue> value = valueOf(line[column - 1]);
            if (!value) {
                parsed.problems.push_back(where(row, column) + ": unknown cell '" +
                                          std::string(1, line[column - 1]) + "'");
            } else {
                parsed.grid.at(row, column) = *value;
            }
        }
    }
    if (row < mazeRows) {
        parsed.problems.push_back(std::to_string(row) + " lines, not " + std::to_string(mazeRows));
    }
    return parsed;
}

std::string formatMazeSource(const MazeGrid& grid) {
    std::string text;
    // The extra one per row is the newline.
    text.reserve(mazeRows * (mazeColumns + 1));
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        text += symbolOf(grid.entry(entry), entry);
        if (columnOfEntry(entry) == mazeColumns) {
            text += '\n';
        }
    }
    return text;
}

}  // namespace orvanel::maze
