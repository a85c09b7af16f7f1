/*
 * Checks the display that prints a text screen as plain lines. Screen states are built in memory
 * and painted into a pipe, whose contents are compared with the expected text. Painting repeatedly
 * through one display shows that only changed rows are sent; rowText is checked directly.
 */
#include "console/terminal/line_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace orvanel::terminal {
namespace {

void put(DisplayState& state, int row, int column, std::string_view text, std::uint8_t attribute) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        // Each cell is a character byte and an attribute byte: at width 40, row 11, column 1
        // starts at 2 * 400 = 800.
        auto offset =
            static_cast<std::size_t>(2 * (state.width * (row - 1) + column - 1) + 2 * index);
        state.cells[offset] = static_cast<std::uint8_t>(text[index]);
        state.cells[offset + 1] = attribute;
    }
}

DisplayState blankState(int width) {
    DisplayState state;
    state.width = width;
    for (std::size_t offset = 0; offset < state.cells.size(); offset += 2) {
        state.cells[offset] = ' ';
        state.cells[offset + 1] = 7;
    }
    return state;
}

// Needs a non-blocking descriptor: with the writing end still open, read would otherwise wait
// forever once the pipe is empty.
std::string drain(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

TEST(LineDisplay, PrintsChangedRowsAsPlainLines) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    LineDisplay display(fds[1], false);
    DisplayState state = blankState(40);
    put(state, 11, 1, "This program is", 7);
    put(state, 13, 1, "only for \x02 and \xdb", 15);
    display.paint(state, Instant{0});
    EXPECT_EQ(drain(fds[0]), "This program is\nonly for @ and #\n");
    display.paint(state, Instant{0});
    EXPECT_EQ(drain(fds[0]), "");          // nothing changed, nothing sent
    put(state, 11, 1, "\x07\x1b\x0d", 7);  // control codes show as their glyphs' stand-ins
    // Attribute 0 is black on black, so these four letters must print as spaces.
    put(state, 13, 1, "dark", 0);
    display.paint(state, Instant{0});
    EXPECT_EQ(drain(fds[0]), "o<ds program is\n     for @ and #\n");
    close(fds[0]);
    close(fds[1]);
}

TEST(LineDisplay, RowTextInUtf8HasTheGlyphs) {
    DisplayState state = blankState(80);
    put(state, 25, 79, "\xc9\xcd", 7);
    // rowText counts rows from 0, so 24 is the row put calls 25.
    EXPECT_EQ(LineDisplay::rowText(state, 24, true), std::string(78, ' ') + "\u2554\u2550");
}

}  // namespace
}  // namespace orvanel::terminal
