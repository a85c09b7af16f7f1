/*
 * Compares mazes entry by entry on looks alone, then pairs up a whole book to list those too much
 * alike.
 */
#include "tools/maze/maze_likeness.h"

#include "tools/maze/board_look.h"

namespace orvanel::maze {

double likeness(const MazeGrid& a, const MazeGrid& b) {
    int alike = 0;
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        alike += lookOf(a.entry(entry)) == lookOf(b.entry(entry)) ? 1 : 0;
    }
    return static_cast<double>(alike) / mazeCellCount;
}

std::vector<NearCopy> nearCopies(const std::vector<MazeGrid>& mazes) {
    std::vector<NearCopy> copies;
    for (std::size_t i = 0; i < mazes.size(); ++i) {
        for (std::size_t j = i + 1; j < mazes.size(); ++j) {
            const double share = likeness(mazes[i], mazes[j]);
            // Strictly more: 1700 alike cells of 2000 give exactly 0.85 and are not listed, 1701
            // are.
            if (share > nearCopyShare) {
                // Maze numbers come from positions, so the list must start at maze 1 without gaps.
                copies.push_back({static_cast<int>(i) + 1, static_cast<int>(j) + 1, share});
            }
        }
    }
    return copies;
}

}  // namespace orvanel::maze
