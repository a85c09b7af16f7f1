/*
 * Prints a screen of character cells as plain lines, writing a row again only when its text
 * differs from what printed_ remembers. paint gets each row from rowText, gathers the changed ones
 * from top to bottom and sends them together. An attribute change alone prints nothing unless it
 * hides or reveals a character.
 */
#include "console/terminal/line_display.h"
#include "console/terminal/write_all.h"

#include <unistd.h>

#include "console/cell_look.h"
#include "console/cp437_glyphs.h"

namespace orvanel::terminal {

namespace {

// Writes at most three bytes, so the character must lie below 0x10000; 0x2588 becomes E2 96 88.
void appendUtf8(std::string& text, char32_t character) {
    if (character < 0x80) {
        text.push_back(static_cast<char>(character));
    } else if (character < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (character >> 6)));
        text.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xE0 | (character >> 12)));
        text.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    }
}

}  // namespace

std::string LineDisplay::rowText(const DisplayState& state, int row, bool utf8) {
    int width = state.width == 40 ? 40 : 80;
    std::string text;
    std::size_t kept = 0;
    for (int column = 0; column < width; ++column) {
        // A cell is a character byte, then its attribute: at width 40, row 1, column 2 starts at
        // 84.
        auto offset = static_cast<std::size_t>(2 * (row * width + column));
        std::uint8_t character = state.cells[offset];
        bool shown = lookOf(state.cells[offset + 1]).kind != CellLook::Kind::dark;
        if (!shown || character == ' ' || character == 0) {
            text.push_back(' ');
            continue;
        }
        if (utf8) {
            appendUtf8(text, glyphOf(character));
        } else {
            text.push_back(asciiGlyphOf(character));
        }
        // Counts bytes, not columns, so the resize cuts trailing blanks but keeps inner ones.
        kept = text.size();
    }
    text.resize(kept);
    return text;
}

bool LineDisplay::paint(const DisplayState& state, Instant) {
    std::string out;
    for (int row = 0; row < static_cast<int>(printed_.size()); ++row) {
        std::string text = rowText(state, row, utf8_);
        auto& printed = printed_[static_cast<std::size_t>(row)];
        if (text == printed) {
            continue;
        }
        // Stored even when blank, so the same text returning after a clear is printed again.
        printed = text;
        if (!text.empty()) {
            out += text;
            out += '\n';
        }
    }
    writeAll(outFd_, out);
    return !out.empty();
}

}  // namespace orvanel::terminal
