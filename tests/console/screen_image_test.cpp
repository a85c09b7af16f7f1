/*
 * Builds screen image files byte by byte, loads them and reads the cells back through the machine
 * or the screen. An image carries its own segment and offset, which decide where its bytes land in
 * cell memory. The tests cover placement, clipping at both ends of that memory, file name handling
 * and broken images, which must leave the screen as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/file_table.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "console/text_screen.h"
#include "console/tone_output.h"
#include "tests/console/run_error_code.h"
#include "tests/support/scratch_folder.h"

namespace orvanel {
namespace {

// Low byte first, the order in which the image header stores its numbers.
std::string word(int value) {
    return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8 & 0xff)};
}

// The header is FDh followed by segment, offset and length. Passing a length makes the header
// disagree with the bytes that follow, as the test for short files needs.
std::string image(int segment, int offset, const std::string& bytes, int length = -1) {
    return "\xfd" + word(segment) + word(offset) +
           word(length < 0 ? static_cast<int>(bytes.size()) : length) + bytes;
}

class ScreenImageTest : public ::testing::Test {
  protected:
    ScratchFolder folder;
    sim::SimMachine machine;
    ToneOutput tones{machine};
    TextScreen screen{machine, tones};
    FileTable files{machine, folder.path()};
};

TEST_F(ScreenImageTest, TheBytesLandInCellMemoryAtTheStoredOffset) {
    // Offset 160 is the start of row 2, since a row has 80 cells of a character and an attribute
    // byte. The literal is split because "\x0fB" would be read as one hex escape that takes in the
    // B.
    folder.write("LOGO.BAS", image(0xB000, 160,
                                   "A\x0f"
                                   "B\x70"));
    files.loadScreenImage("logo", screen);
    EXPECT_EQ(machine.character(2, 1), 'A');
    EXPECT_EQ(machine.attribute(2, 1), 15);
    EXPECT_EQ(machine.character(2, 2), 'B');
    EXPECT_EQ(machine.attribute(2, 2), 0x70);
    EXPECT_EQ(machine.character(1, 1), ' ');
}

TEST_F(ScreenImageTest, AWholeScreenFillsTheCellsAndBytesOutsideThemAreDropped) {
    std::string cells;
    for (int i = 0; i < 4000; ++i) {
        // 251 does not divide the 160 bytes of a row, so neighbouring rows differ and a copy
        // shifted by a row would be noticed.
        cells.push_back(static_cast<char>(i % 251));
    }
    folder.write("logo.bas", image(0xB000, 0, cells));
    // The name gets ".BAS" added and still finds "logo.bas", so case does not matter here either.
    files.loadScreenImage("logo", screen);
    for (int i = 0; i < 4000; ++i) {
        ASSERT_EQ(screen.peekByte(i), i % 251) << i;
    }
    // Segment B0FAh starts just past the cells; B000h:FFF0h far beyond them.
    folder.write("away.BAS", image(0xB0FA, 0, "xy"));
    folder.write("far.BAS", image(0xB000, 0xFFF0, std::string(16, 'z')));
    // AFFFh:000Fh is one byte before B000h:0000h, so "p" is dropped and "q" lands in byte 0. Byte
    // 1 keeps its old value, as the image ends there.
    folder.write("before.BAS", image(0xAFFF, 0xF, "pq"));  // straddles the start
    files.loadScreenImage("away", screen);
    files.loadScreenImage("far", screen);
    files.loadScreenImage("before", screen);
    EXPECT_EQ(screen.peekByte(0), 'q');
    EXPECT_EQ(screen.peekByte(1), 1);
    EXPECT_EQ(screen.peekByte(3999), 3999 % 251);
}

TEST_F(ScreenImageTest, BadImagesCopyNothing) {
    struct Case {
        const char* what;
        std::string name;
        std::string content;
        int code;
    };
    const Case cases[] = {
        {"no FDh header", "bad.BAS", "\xfe" + word(0xB000) + word(0) + word(2) + "xx",
         errorCode::badFileMode},
        {"shorter than its length", "short.BAS", image(0xB000, 0, "xx", 3),
         errorCode::inputPastEnd},
        {"a short header", "header.BAS", "\xfd\x00\xb0", errorCode::inputPastEnd},
        {"empty", "empty.BAS", "", errorCode::inputPastEnd},
    };
    for (const Case& c : cases) {
        folder.write(c.name, c.content);
        std::string stem = c.name.substr(0, c.name.find('.'));
        EXPECT_EQ(runErrorCode([&] { files.loadScreenImage(stem, screen); }), c.code) << c.what;
        // The blank in the first cell shows that a broken image is refused before any byte is
        // copied.
        EXPECT_EQ(screen.peekByte(0), ' ') << c.what;
    }
    EXPECT_EQ(runErrorCode([&] { files.loadScreenImage("missing", screen); }),
              errorCode::fileNotFound);
    folder.write("logo", image(0xB000, 0, "x"));  // a name without a period gets ".BAS"
    EXPECT_EQ(runErrorCode([&] { files.loadScreenImage("logo", screen); }),
              errorCode::fileNotFound);
    // A directory of the right name exists but cannot be loaded, which is a different error from a
    // missing file.
    std::filesystem::create_directory(folder.path() / "dir.BAS");
    EXPECT_EQ(runErrorCode([&] { files.loadScreenImage("dir", screen); }), errorCode::badFileName);
    folder.write("pic.IMG", image(0xB000, 0, "P"));  // a name with a period is taken as it is
    files.loadScreenImage("pic.img", screen);
    EXPECT_EQ(screen.peekByte(0), 'P');
}

}  // namespace
}  // namespace orvanel
