/*
 * Looks along the true way for single wall cells that can be turned into black gaps, and grades
 * each by how much of the way a passage there would skip. It works on lattices whose nodes are one
 * cell wide and returns no sites for others.
 */
#include "tools/maze/gap_sites.h"

#include <algorithm>
#include <cstdlib>

namespace orvanel::maze {

namespace {

bool inside(int entry) {
    const int row = rowOfEntry(entry);
    const int column = columnOfEntry(entry);
    return row > 1 && row < mazeRows && column > 1 && column < mazeColumns;
}

}  // namespace

std::vector<GapSite> gapSites(const Lattice& lattice, const std::vector<int>& nodePath,
                              const MazeGrid& grid, int shortest) {
    std::vector<GapSite> sites;
    if (lattice.width() != 1) {
        return sites;
    }
    std::vector<int> indexOnPath(lattice.nodeCount(), -1);
    for (std::size_t k = 0; k < nodePath.size(); ++k) {
        indexOnPath[nodePath[k]] = static_cast<int>(k);
    }
    for (int n : nodePath) {
        for (int m : lattice.neighbours(n)) {
            // A pair with both nodes on the way comes up from each end, so it is taken only from
            // the lower-numbered one.
            if (lattice.joined(n, m) || (indexOnPath[m] >= 0 && m < n)) {
                continue;
            }
            const int near = lattice.nodeCells(n).front();
            const int far = lattice.nodeCells(m).front();
            // The wall is the cell midway between the nodes: 100 and 102 give step 1 and wall 101.
            const int step = (far - near) / 2;
            const int wall = near + step;
            const bool plainEnds =
                grid.entry(near) == cell::Passage && grid.entry(far) == cell::Passage;
            const bool wallsBehind =
                grid.entry(near - step) == cell::Wall && grid.entry(far + step) == cell::Wall;
            if (grid.entry(wall) != cell::Wall || !inside(wall) || !plainEnds || !wallsBehind ||
                near == startEntry || far == startEntry) {
                continue;
            }
            // Places 3 and 12 on the way leave 8 nodes between them. Below `shortest` the site is
            // still kept, but with 0, as no short cut.
            const int skipped =
                indexOnPath[m] >= 0 ? std::abs(indexOnPath[m] - indexOnPath[n]) - 1 : 0;
            sites.push_back({wall, skipped >= shortest ? skipped : 0});
        }
    }
    // A stable sort, so that sites with equal figures stay in the order of the way.
    std::stable_sort(sites.begin(), sites.end(),
                     [](const GapSite& a, const GapSite& b) { return a.skipped > b.skipped; });
    return sites;
}

}  // namespace orvanel::maze
