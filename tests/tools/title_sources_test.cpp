// The title animation's source: the order keys of a stroke, the counts it must hold, the notes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/title/title_animation.h"

namespace orvanel::tools {
namespace {

// A source whose draw stroke 'a' fills rows 1 to 5, columns 1 to 72 (360 cells) and whose sweep
// stroke 'b' fills row 10, columns 1 to 80, and row 11, columns 1 to 6 (86 cells).
std::vector<std::string> source(const std::string& drawOrder) {
    std::vector<std::string> lines{"# a test picture", "picture:"};
    for (int row = 1; row <= 25; ++row) {
        std::string line(80, '.');
        if (row <= 5) {
            line.replace(0, 72, std::string(72, 'a'));
        } else if (row == 10) {
            line = std::string(80, 'b');
        } else if (row == 11) {
            line.replace(0, 6, std::string(6, 'b'));
        }
        lines.push_back(line);
    }
    lines.push_back("draw: a " + drawOrder);
    lines.push_back("sweep: b right");
    for (int line = 0; line < 4; ++line) {
        lines.push_back("melody: A4 C5 Bb4 C#5 G2 A4 A4 A4 A4 A4");
    }
    return lines;
}

int characterOffset(int row, int column) {
    return 160 * (row - 1) + 2 * (column - 1);
}

TEST(TitleSources, OrderKeysSortTheCellsOfAStroke) {
    struct Case {
        std::string order;
        int firstRow, firstColumn, secondRow, secondColumn;
    };
    for (const Case& test :
         {Case{"down", 1, 1, 1, 2}, Case{"right", 1, 1, 2, 1}, Case{"left", 1, 72, 2, 72},
          Case{"up", 5, 1, 5, 2}, Case{"down left", 1, 72, 1, 71}, Case{"left up", 5, 72, 4, 72}}) {
        TitleEntries entries = buildTitleEntries(source(test.order));
        EXPECT_EQ(entries[0], characterOffset(test.firstRow, test.firstColumn)) << test.order;
        EXPECT_EQ(entries[1], entries[0] + 1) << test.order;
        EXPECT_EQ(entries[2], characterOffset(test.secondRow, test.secondColumn)) << test.order;
        // The sweep comes after the 360 draw cells, column by column: row 10 then 11 of column
        // 1 first, row 10 of column 80 last.
        EXPECT_EQ(entries[720], characterOffset(10, 1)) << test.order;
        EXPECT_EQ(entries[722], characterOffset(11, 1)) << test.order;
        EXPECT_EQ(entries[890], characterOffset(10, 80)) << test.order;
    }
}

TEST(TitleSources, MelodyInHertzAfterEightZeros) {
    TitleEntries entries = buildTitleEntries(source("down"));
    for (int unused = 893; unused <= 900; ++unused) {
        EXPECT_EQ(entries[unused - 1], 0);
    }
    EXPECT_EQ(
        (std::vector<int>{entries[900], entries[901], entries[902], entries[903], entries[904]}),
        (std::vector<int>{440, 523, 466, 554, 98}));
}

TEST(TitleSources, FaultsOfTheSourceAreRefused) {
    auto withLine = [](std::vector<std::string> lines, std::size_t at, std::string line) {
        lines[at] = std::move(line);
        return lines;
    };
    const auto good = source("down");
    for (const auto& bad : {
             withLine(good, 2, std::string(80, '.')),  // 72 draw cells short
             withLine(good, 27, "draw: a sideways"),   // an unknown key
             withLine(good, 27, "draw: a down up"),    // one axis twice
             withLine(good, 28, "sweep: c right"),     // a stroke not in the picture
             withLine(good, 29, "melody: A4 C5 H4"),   // not a note, and too few
             withLine(good, 29, "melody: C0 C5 C5 C5 C5 C5 C5 C5 C5 C5"),  // 16 Hz
         }) {
        EXPECT_THROW(buildTitleEntries(bad), std::invalid_argument);
    }
}

}  // namespace
}  // namespace orvanel::tools
