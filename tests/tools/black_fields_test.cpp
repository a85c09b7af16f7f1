#include "tools/maze/black_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/maze_sketch.h"

namespace orvanel::maze {
namespace {

// Row 3 holds the black cells, between the corridors of rows 2 and 4.
TEST(BlackFields, AFieldIsARunOfPitsWithOneHiddenPassage) {
    struct Case {
        const char* name;
        std::string blackRow;
        int fields;
    };
    const std::vector<Case> cases = {
        {"five cells, the passage in the middle", "###oohoo###", 1},
        {"the passage at an end", "###hoooo###", 1},
        {"four cells only", "###oho####", 0},
        {"two passages in one run", "###ohooh###", 0},
        {"a short black gap of passages", "###hhhh###", 0},
        {"pits only", "###ooooo###", 0},
        {"two fields apart", "##oohoo#oohoo#", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MazeGrid grid = test::sketch(
            {"#E", "#" + std::string(20, ' '), c.blackRow, "#" + std::string(20, ' ')});
        EXPECT_EQ(blackFieldsIn(grid), c.fields);
    }
}

// A run down a column counts as well as one along a row.
TEST(BlackFields, AFieldMayRunDownAColumn) {
    const MazeGrid grid = test::sketch({"#E##", "# o ", "# o ", "# h ", "# o ", "# o ", "#   "});
    EXPECT_EQ(blackFieldsIn(grid), 1);
}

}  // namespace
}  // namespace orvanel::maze
