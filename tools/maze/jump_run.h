// A straight run of jumps: the way laid straight across the lattice, and pits spaced evenly along
// the longest straight stretch of a way, each to be jumped with a push.
#pragma once

#include <vector>

#include "tools/maze/lattice.h"

namespace orvanel::maze {

// The walls of the way to turn into pits, each as the place k on the way of the node before
// it: that many, evenly spread over the way's longest straight stretch, clear of both its ends,
// each a few walls from the next, or as many as the stretch has room for.
std::vector<std::size_t> jumpRunPits(const std::vector<int>& way, int jumps);

}  // namespace orvanel::maze
