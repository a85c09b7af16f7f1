// The readable form of a maze: 25 lines of 80 characters, one character per cell (legend in
// data/mazes/README.md).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/maze_grid.h"

namespace orvanel::maze {

namespace symbol {
inline constexpr char wall = '#';
inline constexpr char passage = ' ';
inline constexpr char pit = 'o';
inline constexpr char hiddenPassage = 'h';
inline constexpr char crumblingFloor = 'c';
inline constexpr char closingPassage = 'd';
inline constexpr char hiddenWall = 'w';
inline constexpr char brightPassage = 'B';
inline constexpr char entrance = 'E';  // drawn as a wall; the game places the entrance there
inline constexpr char goal = 'G';      // drawn as a wall; the game places the goal there
}  // namespace symbol

// The letter of each kind of cell in the sources.
struct KindLetter {
    char symbol;
    CellValue kind;
};
inline constexpr std::array<KindLetter, 8> kindLetters = {{
    {symbol::wall, cell::Wall},
    {symbol::passage, cell::Passage},
    {symbol::pit, cell::Pit},
    {symbol::hiddenPassage, cell::HiddenPassage},
    {symbol::crumblingFloor, cell::CrumblingFloor},
    {symbol::closingPassage, cell::ClosingPassage},
    {symbol::hiddenWall, cell::HiddenWall},
    {symbol::brightPassage, cell::BrightPassage},
}};

struct ParsedMaze {
    MazeGrid grid;
    std::vector<std::string> problems;  // empty when the text is a whole maze
};

ParsedMaze parseMazeSource(std::string_view text);
std::string formatMazeSource(const MazeGrid& grid);

}  // namespace orvanel::maze
