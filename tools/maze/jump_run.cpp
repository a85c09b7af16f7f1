#include "tools/maze/jump_run.h"

#include <algorithm>

namespace orvanel::maze {

namespace {

// Walls of the stretch left plain at each end: a jump neither right after the turn onto the
// stretch nor right before the turn off it.
constexpr int clearWalls = 2;
// The fewest walls from one pit to the next.
constexpr int fewestWallsApart = 3;

}  // namespace

// Down the first column to the goal's row, then straight across to the goal. The nodes above
// and below the run are wound from the corner where the way turns onto it, so that the run
// itself has no side turning: a key that comes late at the corner leads into them, not to a fall.
void Lattice::jumpRun(SeededRandom& random) {
    const int runRow = rowOf(goal());
    std::vector<bool> seen(nodeCount(), false);
    for (int r = 0; r < runRow; ++r) {
        join(node(r, 0), node(r + 1, 0));
        seen[node(r, 0)] = true;
    }
    for (int c = 0; c + 1 < columns_; ++c) {
        join(node(runRow, c), node(runRow, c + 1));
        seen[node(runRow, c)] = true;
    }
    seen[goal()] = true;
    std::vector<bool> above(nodeCount(), false);
    std::vector<bool> below(nodeCount(), false);
    for (int n = 0; n < nodeCount(); ++n) {
        above[n] = rowOf(n) < runRow;
        below[n] = rowOf(n) > runRow;
    }
    if (runRow > 0) {
        const int from = node(random.below(runRow), 0);
        join(from, from + 1);
        windFrom(from + 1, seen, below, random);
    }
    if (runRow + 1 < rows_) {
        const int corner = node(runRow, 0);
        join(corner, corner + columns_);
        windFrom(corner + columns_, seen, above, random);
    }
}

std::vector<std::size_t> jumpRunPits(const std::vector<int>& way, int jumps) {
    // The longest stretch of the way whose steps all go the same way: its first and last node.
    std::size_t first = 0;
    std::size_t last = 0;
    for (std::size_t start = 0; start + 1 < way.size();) {
        std::size_t end = start + 1;
        while (end + 1 < way.size() && way[end + 1] - way[end] == way[start + 1] - way[start]) {
            ++end;
        }
        if (end - start > last - first) {
            first = start;
            last = end;
        }
        start = end;
    }
    // Wall k of the stretch lies between its nodes k and k + 1.
    const int walls = static_cast<int>(last - first);
    const int usable = walls - 2 * clearWalls;
    std::vector<std::size_t> pits;
    if (jumps <= 0 || usable <= 0) {
        return pits;
    }
    const int wanted = std::min(jumps, (usable + fewestWallsApart - 1) / fewestWallsApart);
    for (int j = 0; j < wanted; ++j) {
        // The middle of the j-th of `wanted` equal parts of the usable walls.
        const int k = clearWalls + (2 * j + 1) * usable / (2 * wanted);
        pits.push_back(first + static_cast<std::size_t>(k));
    }
    return pits;
}

}  // namespace orvanel::maze
