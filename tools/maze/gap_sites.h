// Black gaps a marker can only turn into: a wall cell between two nodes beside the true way,
// with a wall behind each end, so that no marker ever comes at it straight and no push can jump
// it. As a hidden passage between two far-apart stretches of the true way it is a short cut that
// only a player who knows the maze takes; as a pit, a decoy that looks just like one.
#pragma once

#include <vector>

#include "game/maze_grid.h"
#include "tools/maze/lattice.h"

namespace orvanel::maze {

struct GapSite {
    int entry = 0;    // the wall cell
    int skipped = 0;  // nodes of the true way a short cut there leaves out; 0: none
};

// Sites between a node of the true way and a neighbour it is not joined to; the short cuts
// (both ends on the true way, at least `shortest` nodes apart along it) first, the longest first.
std::vector<GapSite> gapSites(const Lattice& lattice, const std::vector<int>& nodePath,
                              const MazeGrid& grid, int shortest);

}  // namespace orvanel::maze
