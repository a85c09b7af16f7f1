// Maze 101 opens with a spectacle: a straight run of jumps along its top row, right from the
// start, before its bands wind on.
#include <gtest/gtest.h>

#include <vector>

#include "game/maze_code.h"
#include "tools/maze/kind_effects.h"
#include "tools/maze/lattice.h"
#include "tools/maze/maze_files.h"
#include "tools/maze/maze_solver.h"

namespace orvanel::maze {
namespace {

constexpr int narrow = 1;
constexpr int finalColumnsKeptFree = 1;
constexpr int openingJumps = 8;

// The first band is its top row alone, joined straight across and down at its right end into
// the second band; the band's lower row is solid but for that way down.
TEST(FinalOpening, TheFirstBandIsAStraightRunAlongTheTop) {
    for (std::uint64_t seed : {1u, 7u, 106u}) {
        SCOPED_TRACE(seed);
        Lattice lattice(narrow, finalColumnsKeptFree);
        SeededRandom random(seed);
        lattice.layOut(Layout::serpentine, random);
        const int last = lattice.columns() - 1;
        for (int c = 0; c < last; ++c) {
            EXPECT_TRUE(lattice.joined(lattice.node(0, c), lattice.node(0, c + 1))) << c;
            EXPECT_EQ(lattice.degree(lattice.node(1, c)), 0) << c;
        }
        EXPECT_EQ(lattice.degree(lattice.node(1, last)), 2);
        EXPECT_TRUE(lattice.joined(lattice.node(1, last), lattice.node(2, last)));
    }
}

// In the book, the par route turns right at the start and leaps pit after pit along row 2
// before its first turn.
TEST(FinalOpening, TheParRouteOfMaze101LeapsAPitAfterAnotherBeforeItFirstTurns) {
    const MazeGrid finale = loadBook(ORVANEL_TOME).mazes.at(finalMaze - 1);
    const Route route = parRoute(MarkerModel(finale));
    ASSERT_TRUE(route.finished);
    int leaps = 0;
    int turns = 0;
    for (const RouteStep& step : route.steps) {
        turns += step.move.turned ? 1 : 0;
        if (turns > 1) {
            break;
        }
        EXPECT_EQ(rowOfEntry(step.move.after.entry), 2);
        leaps += step.move.jumpedPit ? 1 : 0;
    }
    EXPECT_GE(leaps, openingJumps);
}

}  // namespace
}  // namespace orvanel::maze
