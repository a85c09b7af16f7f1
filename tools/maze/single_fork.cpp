// The one choice of a single-fork layout.
#include <vector>

#include "tools/maze/lattice.h"

namespace orvanel::maze {

// Two ways leave the start: along the top to the last column and down it to the goal, and down
// the first column and along the bottom to a dead end short of the goal, which looks as near. The
// rest is wound from the way along the bottom alone, so that the way to the goal has no other
// turning and the wrong one leads into a maze that never reaches it.
void Lattice::singleFork(SeededRandom& random) {
    const int last = columns_ - 1;
    const int bottom = rows_ - 1;
    std::vector<bool> seen(nodeCount(), false);
    std::vector<bool> keptOut(nodeCount(), false);
    for (int c = 0; c < last; ++c) {
        join(node(0, c), node(0, c + 1));
        seen[node(0, c)] = true;
    }
    for (int r = 0; r < rowOf(goal()); ++r) {
        join(node(r, last), node(r + 1, last));
        seen[node(r, last)] = true;
    }
    seen[goal()] = true;
    for (int r = 0; r < bottom; ++r) {
        join(node(r, 0), node(r + 1, 0));
        seen[node(r + 1, 0)] = true;
    }
    // The dead end stops a node short of the last column.
    for (int c = 0; c + 1 < last; ++c) {
        join(node(bottom, c), node(bottom, c + 1));
        seen[node(bottom, c + 1)] = true;
    }
    // The last column below the goal belongs to the wound maze, but never meets the way down it.
    for (int r = 0; r <= rowOf(goal()); ++r) {
        keptOut[node(r, last)] = true;
    }
    const int from = node(1 + random.below(bottom - 1), 0);
    join(from, from + 1);
    windFrom(from + 1, seen, keptOut, random);
}

}  // namespace orvanel::maze
