// A straight run of jumps: the way laid straight across the lattice, and pits spaced evenly along
// the longest straight stretch of a way, each to be jumped with a push.
#pragma once

#include <vector>

#include "tools/maze/lattice.h"

namespace orvanel::maze {

// The walls between nodes of the way to turn into pits: that many, evenly spread over its
// longest straight stretch, clear of both its ends, none in the wall next to another.
std::vector<std::vector<int>> jumpRunPits(const Lattice& lattice, const std::vector<int>& way,
                                          int jumps);

}  // namespace orvanel::maze
