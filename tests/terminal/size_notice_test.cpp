// The size notice names the size needed and the size there is, then what the window lacks.
#include "console/terminal/size_notice.h"

#include <gtest/gtest.h>

namespace orvanel::terminal {
namespace {

// Each shortfall is the needed size less the size there is: 60 by 20 against 80 by 25 lacks 5
// lines and 20 columns, lines named first.
TEST(SizeNotice, SaysWhichSizeFallsShortAndByHowMuch) {
    struct Case {
        TerminalSize has;
        const char* whatToDo;
    };
    // TerminalSize takes columns before lines. A shortfall of 1 is spelled "one" with a singular
    // noun, and a side that is large enough, such as 120 columns, is not mentioned.
    const Case cases[] = {
        {{80, 24}, "Please make the window one line taller."},
        {{76, 25}, "Please make the window 4 columns wider."},
        {{79, 25}, "Please make the window one column wider."},
        {{60, 20}, "Please make the window 5 lines taller and 20 columns wider."},
        {{1, 1}, "Please make the window 24 lines taller and 79 columns wider."},
        {{120, 10}, "Please make the window 15 lines taller."},
    };
    for (const Case& c : cases) {
        std::string size = std::to_string(c.has.columns) + " by " + std::to_string(c.has.lines);
        EXPECT_EQ(sizeNotice({80, 25}, c.has),
                  "The game needs a terminal of at least 80 columns by 25 lines;\nthis one has " +
                      size + ".\n" + c.whatToDo)
            << size;
    }
}

}  // namespace
}  // namespace orvanel::terminal
