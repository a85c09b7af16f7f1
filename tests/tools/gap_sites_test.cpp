#include "tools/maze/gap_sites.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/maze/final_approach.h"

namespace orvanel::maze {
namespace {

// A U of nodes: down from node (1, 0) to (2, 0), across to (2, 1) and up to (1, 1). The wall
// between its two arms at row 4, column 3 is entered only by a turn from either arm.
struct UShape {
    Lattice lattice{1};
    MazeGrid grid;
    std::vector<int> path;

    UShape() {
        path = {lattice.node(1, 0), lattice.node(2, 0), lattice.node(2, 1), lattice.node(1, 1)};
        for (std::size_t k = 0; k + 1 < path.size(); ++k) {
            lattice.join(path[k], path[k + 1]);
        }
        grid.cells.fill(cell::Wall);
        lattice.carve(grid);
    }
};

bool hasSite(const std::vector<GapSite>& sites, int row, int column, int skipped) {
    return std::any_of(sites.begin(), sites.end(), [&](const GapSite& site) {
        return site.entry == cellEntry(row, column) && site.skipped == skipped;
    });
}

TEST(GapSites, AShortCutJoinsTwoArmsOfTheWayWhereOnlyATurnLeadsIn) {
    UShape u;
    const std::vector<GapSite> sites = gapSites(u.lattice, u.path, u.grid, 2);
    ASSERT_FALSE(sites.empty());
    // The short cut first: it leaves out the two nodes at the bottom of the U.
    EXPECT_EQ(sites.front().entry, cellEntry(4, 3));
    EXPECT_EQ(sites.front().skipped, 2);
    // Above the right arm's top the marker comes up straight at the wall: a push would jump a
    // gap there, so it is no site.
    EXPECT_FALSE(hasSite(sites, 3, 4, 0));
    // Below the left arm's foot too.
    EXPECT_FALSE(hasSite(sites, 7, 2, 0));
    // A short cut that leaves out fewer nodes than asked for is a site for a decoy only.
    EXPECT_TRUE(hasSite(gapSites(u.lattice, u.path, u.grid, 3), 4, 3, 0));
}

TEST(GapSites, NoneWhereTheWallIsNoLongerAWallOrTheEndsChange) {
    UShape u;
    u.grid.at(4, 3) = cell::Pit;
    EXPECT_FALSE(hasSite(gapSites(u.lattice, u.path, u.grid, 2), 4, 3, 2));
    u.grid.at(4, 3) = cell::Wall;
    u.grid.at(4, 4) = cell::CrumblingFloor;
    EXPECT_FALSE(hasSite(gapSites(u.lattice, u.path, u.grid, 2), 4, 3, 2));
    // Corridors two cells wide have no such gaps.
    const Lattice wide(2);
    MazeGrid grid;
    EXPECT_TRUE(gapSites(wide, {0, 1}, grid, 0).empty());
}

TEST(FinalApproach, TheWayDownRunsAlongItsRowToColumn79AndDownToTheGoal) {
    const Lattice lattice(1, columnsKeptForTheWayDown);
    MazeGrid grid;
    grid.cells.fill(cell::Wall);
    lattice.carve(grid);
    constexpr int row = 5;  // the node row of row 12
    carveWayDown(lattice, row, grid);
    // from the node's cell (the layout's to open) on to column 79
    for (int column = 77; column <= 79; ++column) {
        EXPECT_EQ(grid.at(12, column), cell::Passage) << column;
    }
    for (int r = 12; r <= 24; ++r) {
        EXPECT_EQ(grid.at(r, 79), cell::Passage) << r;
    }
    EXPECT_EQ(grid.at(24, 78), cell::Wall);
    EXPECT_EQ(grid.at(11, 79), cell::Wall);
    EXPECT_EQ(grid.at(14, 77), cell::Wall);
}

}  // namespace
}  // namespace orvanel::maze
