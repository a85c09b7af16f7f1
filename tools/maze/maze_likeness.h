// Near-copies in a book: two mazes whose cells look the same in more than a share of the board.
#pragma once

#include <vector>

#include "game/maze_grid.h"

namespace orvanel::maze {

inline constexpr double nearCopyShare = 0.85;

// The share of the 2000 cells that look alike in both mazes (bright, normal or black).
double likeness(const MazeGrid& a, const MazeGrid& b);

struct NearCopy {
    int first = 0;  // maze numbers, first < second
    int second = 0;
    double share = 0;
};

std::vector<NearCopy> nearCopies(const std::vector<MazeGrid>& mazes);

}  // namespace orvanel::maze
