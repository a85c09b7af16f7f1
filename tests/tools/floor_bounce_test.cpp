/*
 * Draws small mazes and checks which hidden wall, if any, would turn the marker back over a
 * crumbling floor it has already left. The first test runs the search over a whole grid for a
 * table of cases; the second also asks about one wall and one heading at a time.
 */
#include "tools/maze/floor_bounce.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/tools/maze_sketch.h"

namespace orvanel::maze {
namespace {

// Row 2 runs from the start to the right; each case draws cells from column 3 on.
TEST(FloorBounce, OnlyABounceThatComesBackOverALeftFloorIsRefused) {
    struct Case {
        const char* name;
        std::string row2;
        std::vector<std::string> below;  // rows 3 on
        // Holds the entry of the wall, not of the floor: in "# c w" the floor is column 3 and the
        // expected wall column 5. Empty means no wall is refused.
        std::optional<int> wall;
    };
    const std::vector<Case> cases = {
        {"a floor, open floor, a hidden wall", "# c w", {}, cellEntry(2, 5)},
        {"a bridge of two cells up to a hidden wall", "#  ccw", {}, cellEntry(2, 6)},
        {"a floor of one cell straight before a hidden wall", "#   cw", {}, std::nullopt},
        {"a hidden wall beside a floor, a fake side opening", "#   c  ", {"####w##"}, std::nullopt},
        {"a floor, open floor, a wall that shows", "#  c #", {}, std::nullopt},
        {"the same, coming the other way", "#  w c", {}, cellEntry(2, 4)},
        {"a floor, open floor, a hidden wall in the border",
         "#" + std::string(76, ' ') + "c w",
         {},
         cellEntry(2, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = {"#E", c.row2};
        lines.insert(lines.end(), c.below.begin(), c.below.end());
        EXPECT_EQ(wallThatBouncesOntoAFloor(test::sketch(lines)), c.wall);
    }
}

// Off the board's edge there is nothing to come back onto.
TEST(FloorBounce, AHiddenWallInTheTopRowBouncesOnlyAMarkerComingUp) {
    const MazeGrid grid = test::sketch({"#E#w", "#   ", "#  c"});
    EXPECT_EQ(wallThatBouncesOntoAFloor(grid), cellEntry(1, 4));
    // The last argument is the step into the wall: going up, the marker leaves the floor in row 3,
    // crosses row 2 and is turned back down towards row 3.
    EXPECT_TRUE(bounceComesBackOntoAFloor(grid, cellEntry(1, 4), -mazeColumns));
    EXPECT_FALSE(bounceComesBackOntoAFloor(grid, cellEntry(1, 4), mazeColumns));
    EXPECT_FALSE(bounceComesBackOntoAFloor(grid, cellEntry(1, 4), 1));
}

}  // namespace
}  // namespace orvanel::maze
