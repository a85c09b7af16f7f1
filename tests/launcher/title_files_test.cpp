// The title files as built for the play folder: the layout the launcher relies on.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

// Checks the two built title files as raw bytes, without running the launcher. Each is read whole
// into a string, and small helpers turn entry numbers or screen positions into byte offsets. The
// size is asserted first, because the helpers index without a check of their own; a file that
// cannot be opened gives an empty string and fails there.
std::string readAll(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Entry e of the table (from 1), a 16-bit little-endian signed integer.
int entry(const std::string& table, int e) {
    auto low = static_cast<unsigned char>(table[2 * (e - 1)]);
    auto high = static_cast<unsigned char>(table[2 * (e - 1) + 1]);
    return static_cast<std::int16_t>(low | high << 8);
}

TEST(TitleFiles, TitleTableDrawsEachCellAsABrightShadedBlockAndPlaysAudibleNotes) {
    const std::string table = readAll(ORVANEL_TITLE_TABLE);
    // Entry 940 is the last one read and ends at byte 2 * 940 = 1880.
    ASSERT_GE(table.size(), 1880u);
    std::set<int> cells;
    for (int pair = 1; pair <= 446; ++pair) {
        int character = entry(table, 2 * pair - 1);
        int attribute = entry(table, 2 * pair);
        EXPECT_EQ(character % 2, 0) << "pair " << pair;
        EXPECT_EQ(attribute, character + 1) << "pair " << pair;
        EXPECT_GE(character, 0);
        // 25 rows of 80 cells at two bytes each make 4000 bytes.
        EXPECT_LT(attribute, 4000);
        cells.insert(character);
    }
    EXPECT_EQ(cells.size(), 446u) << "no pair redraws a cell";
    for (int unused = 893; unused <= 900; ++unused) {
        EXPECT_EQ(entry(table, unused), 0);
    }
    for (int note = 901; note <= 940; ++note) {
        EXPECT_GE(entry(table, note), 37) << "entry " << note;
    }
}

TEST(TitleFiles, TitlePictureIsAScreenImageLeavingRoomForTheSerialLine) {
    const std::string image = readAll(ORVANEL_TITLE_PICTURE);
    ASSERT_EQ(image.size(), 7u + 4000u);
    // The explicit length 7 is needed, since the header contains zero bytes that would end a plain
    // literal early.
    EXPECT_EQ(image.substr(0, 7), std::string("\xfd\x00\xb0\x00\x00\xa0\x0f", 7));
    auto cell = [&](int row, int column) {
        // Row 20, column 25 is at 7 + 160 * 19 + 2 * 24 = 3095.
        return static_cast<unsigned char>(image[7 + 160 * (row - 1) + 2 * (column - 1)]);
    };
    for (int column = 25; column <= 80; ++column) {
        EXPECT_EQ(cell(20, column), ' ') << "column " << column;
    }
    std::string screen;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            screen.push_back(static_cast<char>(cell(row, column)));
        }
    }
    EXPECT_NE(screen.find("Press the Spacebar"), std::string::npos);
}

}  // namespace
