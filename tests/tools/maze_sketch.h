// Small mazes for the tool's tests: lines drawn in the sources' characters over a maze of walls,
// from row 1, column 1.
#pragma once

#include <string>
#include <vector>

#include "game/maze_grid.h"
#include "tools/maze/maze_source.h"

namespace orvanel::maze::test {

inline MazeGrid sketch(const std::vector<std::string>& lines) {
    std::string text;
    for (int row = 1; row <= mazeRows; ++row) {
        std::string line(mazeColumns, '#');
        if (row <= static_cast<int>(lines.size())) {
            line.replace(0, lines[row - 1].size(), lines[row - 1]);
        }
        text += line + "\n";
    }
    return parseMazeSource(text).grid;
}

// A corridor from the start down column 2 to row 24 and along row 24 to the goal.
inline MazeGrid lCorridor() {
    std::vector<std::string> lines(24, "# ");
    lines[0] = "#E";
    lines[23] = "#" + std::string(78, ' ');
    return sketch(lines);
}

}  // namespace orvanel::maze::test
