/*
 * Counts closing-passage cells on small mazes drawn as text: one table of cases goes through the
 * sketch helper, and the count for the whole grid is compared with the figure given for the case.
 */
#include "tools/maze/door_loops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/maze_sketch.h"

namespace orvanel::maze {
namespace {

TEST(DoorLoops, ADoorCountsOnlyWhereAnotherWayLeadsRoundIt) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        // The count is of cells, not of doors: the door drawn as dd on a loop gives 2, the same
        // loop with a single d gives 1.
        int atALoop;
    };
    const std::vector<Case> cases = {
        {"a door on one branch of a loop", {"#E", "#   d    ", "# ###### ", "#        "}, 1},
        {"a door of two cells on a loop", {"#E", "#   dd   ", "# ###### ", "#        "}, 2},
        {"a door on the only way on", {"#E", "#   d    ", "# ####### ", "#        "}, 0},
        {"a door at a dead end's mouth", {"#E", "#   d ", "# ", "# "}, 0},
        {"a loop whose other branch leaps a pit", {"#E", "#   d    ", "# ###### ", "#   o    "}, 1},
        {"a door that a leap lands on, the only way on", {"#E", "#  od    ", "# "}, 0},
        {"a door that a leap lands on, with a way round",
         {"#E", "#  od    ", "# ###### ", "#        "},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(closingPassagesAtALoop(test::sketch(c.lines)), c.atALoop);
    }
}

}  // namespace
}  // namespace orvanel::maze
