#include "tools/maze/lattice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orvanel::maze {
namespace {

constexpr int narrow = 1;
constexpr std::uint64_t seeds[] = {1, 2, 3, 11, 29};
constexpr Layout ringLayouts[] = {Layout::ringChain, Layout::ringsInMaze, Layout::spokedRings,
                                  Layout::narrowRings};

Lattice laidOut(Layout layout, std::uint64_t seed) {
    Lattice lattice(narrow);
    SeededRandom random(seed);
    lattice.layOut(layout, random);
    return lattice;
}

int goalOf(const Lattice& lattice) {
    return lattice.nodeCount() - 1;
}

// The nodes carved out: those with a wall opened to them.
int openNodes(const Lattice& lattice) {
    int count = 0;
    for (int n = 0; n < lattice.nodeCount(); ++n) {
        count += lattice.degree(n) > 0 ? 1 : 0;
    }
    return count;
}

int openedWalls(const Lattice& lattice) {
    int count = 0;
    for (int n = 0; n < lattice.nodeCount(); ++n) {
        for (int m : lattice.neighbours(n)) {
            count += m > n && lattice.joined(n, m) ? 1 : 0;
        }
    }
    return count;
}

bool sameWalls(const Lattice& a, const Lattice& b) {
    for (int n = 0; n < a.nodeCount(); ++n) {
        for (int m : a.neighbours(n)) {
            if (a.joined(n, m) != b.joined(n, m)) {
                return false;
            }
        }
    }
    return true;
}

// How many rings lie outside a node in the block of columns left..right over all rows.
int depthIn(const Lattice& lattice, int left, int right, int n) {
    const int r = lattice.rowOf(n);
    const int c = lattice.columnOf(n);
    return std::min({r, lattice.rows() - 1 - r, c - left, right - c});
}

bool visits(const std::vector<int>& path, auto&& wanted) {
    return std::ranges::any_of(path, wanted);
}

TEST(LatticeRings, EveryNodeCarvedOutIsReachedFromTheStart) {
    for (Layout layout : ringLayouts) {
        for (std::uint64_t seed : seeds) {
            SCOPED_TRACE(testing::Message() << layoutName(layout) << " seed " << seed);
            const Lattice lattice = laidOut(layout, seed);
            for (int n = 0; n < lattice.nodeCount(); ++n) {
                if (lattice.degree(n) > 0) {
                    ASSERT_FALSE(lattice.path(0, n).empty()) << "node " << n;
                }
            }
        }
    }
}

TEST(LatticeRings, TheWayHasChoicesNotOneRoute) {
    constexpr int fewestLoops = 4;
    for (Layout layout : ringLayouts) {
        for (std::uint64_t seed : seeds) {
            SCOPED_TRACE(testing::Message() << layoutName(layout) << " seed " << seed);
            const Lattice lattice = laidOut(layout, seed);
            EXPECT_GE(openedWalls(lattice) - (openNodes(lattice) - 1), fewestLoops);
        }
    }
}

TEST(LatticeRings, ASeedAlwaysGivesTheSameLattice) {
    for (Layout layout : ringLayouts) {
        SCOPED_TRACE(layoutName(layout));
        EXPECT_TRUE(sameWalls(laidOut(layout, 5), laidOut(layout, 5)));
        EXPECT_FALSE(sameWalls(laidOut(layout, 5), laidOut(layout, 6)));
    }
}

TEST(LatticeRings, ARingChainLeadsThroughEveryCentre) {
    constexpr int systems = 3;
    for (std::uint64_t seed : seeds) {
        SCOPED_TRACE(seed);
        const Lattice lattice = laidOut(Layout::ringChain, seed);
        const int centre = (lattice.rows() - 1) / 2;
        const std::vector<int> path = lattice.path(0, goalOf(lattice));
        ASSERT_FALSE(path.empty());
        for (int i = 0; i < systems; ++i) {
            const int left = lattice.columns() * i / systems;
            const int right = lattice.columns() * (i + 1) / systems - 1;
            EXPECT_TRUE(visits(path,
                               [&](int n) {
                                   return lattice.columnOf(n) >= left &&
                                          lattice.columnOf(n) <= right &&
                                          depthIn(lattice, left, right, n) == centre;
                               }))
                << "system " << i;
        }
    }
}

// The ring system is a block of columns with one door on each side, and the true way passes
// through its innermost ring.
TEST(LatticeRings, RingsInAMazeAreTheOnlyWayAcross) {
    for (std::uint64_t seed : seeds) {
        SCOPED_TRACE(seed);
        const Lattice lattice = laidOut(Layout::ringsInMaze, seed);
        // About square on the screen, where a cell is half as wide as it is high.
        constexpr int breadth = 18;
        const int centre = (lattice.rows() - 1) / 2;
        const std::vector<int> path = lattice.path(0, goalOf(lattice));
        ASSERT_FALSE(path.empty());
        int blocks = 0;
        for (int left = 1; left + breadth < lattice.columns(); ++left) {
            const int right = left + breadth - 1;
            int leftDoors = 0;
            int rightDoors = 0;
            for (int r = 0; r < lattice.rows(); ++r) {
                leftDoors +=
                    lattice.joined(lattice.node(r, left - 1), lattice.node(r, left)) ? 1 : 0;
                rightDoors +=
                    lattice.joined(lattice.node(r, right), lattice.node(r, right + 1)) ? 1 : 0;
            }
            const bool throughCentre = visits(path, [&](int n) {
                return lattice.columnOf(n) >= left && lattice.columnOf(n) <= right &&
                       depthIn(lattice, left, right, n) == centre;
            });
            blocks += leftDoors == 1 && rightDoors == 1 && throughCentre ? 1 : 0;
        }
        EXPECT_EQ(blocks, 1);
    }
}

// Nodes at odd depths are spokes: joined only outward or inward, some of them both ways, most
// of them not at all.
TEST(LatticeRings, SpokedRingsAreJoinedOnlyThroughSpokes) {
    for (std::uint64_t seed : seeds) {
        SCOPED_TRACE(seed);
        const Lattice lattice = laidOut(Layout::spokedRings, seed);
        const int right = lattice.columns() - 1;
        int spokes = 0;
        int throughSpokes = 0;
        int solid = 0;
        for (int n = 0; n < lattice.nodeCount(); ++n) {
            const int depth = depthIn(lattice, 0, right, n);
            if (depth % 2 == 0) {
                continue;
            }
            ++spokes;
            for (int m : lattice.neighbours(n)) {
                EXPECT_FALSE(lattice.joined(n, m) && depthIn(lattice, 0, right, m) == depth)
                    << "spoke " << n << " joined to " << m;
            }
            throughSpokes += lattice.degree(n) == 2 ? 1 : 0;
            solid += lattice.degree(n) == 0 ? 1 : 0;
        }
        EXPECT_GT(throughSpokes, 1);
        EXPECT_LT(throughSpokes * 4, spokes);
        // The rest of the ground between the rings is solid, but for a few dead spokes.
        EXPECT_GT(solid, spokes / 2);
        EXPECT_GT(spokes - solid - throughSpokes, 1);
        const std::vector<int> path = lattice.path(0, goalOf(lattice));
        const int innermost = (lattice.rows() - 1) / 2 - 1;
        EXPECT_TRUE(
            visits(path, [&](int n) { return depthIn(lattice, 0, right, n) == innermost; }));
    }
}

// Narrow rings fill the lattice, and the way through goes into the innermost ring and round
// the rings, half as long again as the straight way across them at least.
TEST(LatticeRings, NarrowRingsAreGoneRoundNotCrossed) {
    for (std::uint64_t seed : seeds) {
        SCOPED_TRACE(seed);
        const Lattice lattice = laidOut(Layout::narrowRings, seed);
        const int right = lattice.columns() - 1;
        const int innermost = (lattice.rows() - 1) / 2;
        const std::vector<int> path = lattice.path(0, goalOf(lattice));
        EXPECT_TRUE(
            visits(path, [&](int n) { return depthIn(lattice, 0, right, n) == innermost; }));
        EXPECT_GT(2 * static_cast<int>(path.size()), 3 * (lattice.rows() + lattice.columns()));
        EXPECT_EQ(openNodes(lattice), lattice.nodeCount());
    }
}

// A looped layout is a braided one whose loops stay beside the way through: with the same seed
// both grow the same winding tree, and only the braided one's loops cut the way short.
TEST(LatticeLoops, LoopsBesideTheWayLeaveItLongerThanBraidsDo) {
    for (std::uint64_t seed : seeds) {
        SCOPED_TRACE(seed);
        const Lattice looped = laidOut(Layout::looped, seed);
        const Lattice braided = laidOut(Layout::braided, seed);
        for (int n = 0; n < looped.nodeCount(); ++n) {
            ASSERT_FALSE(looped.path(0, n).empty()) << "node " << n;
        }
        EXPECT_GT(openedWalls(looped), looped.nodeCount() - 1);
        EXPECT_GT(looped.path(0, goalOf(looped)).size(), braided.path(0, goalOf(braided)).size());
    }
}

}  // namespace
}  // namespace orvanel::maze
