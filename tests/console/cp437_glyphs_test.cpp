#include "console/cp437_glyphs.h"

#include <gtest/gtest.h>

#include <set>

namespace orvanel {
namespace {

// Covers 0 to 0x1f and 0x7f to 0x9f; 0xa0, the no-break space, lies just outside and passes.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

TEST(Cp437Glyphs, EveryCodeHasAPrintableGlyphAndAsciiStandIn) {
    // The set keeps distinct glyphs: 256 codes leaving 255 entries means exactly one repeat, the
    // space that 0 and 32 share.
    std::set<char32_t> glyphs;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int code = 0; code < 256; ++code) {
        char32_t glyph = glyphOf(static_cast<std::uint8_t>(code));
        EXPECT_FALSE(isControl(glyph)) << code;
        char ascii = asciiGlyphOf(static_cast<std::uint8_t>(code));
        EXPECT_GE(ascii, 0x20) << code;
        EXPECT_LE(ascii, 0x7e) << code;
        glyphs.insert(glyph);
    }
    // only the blanks (0, 32, 255) may share a look with another code
    EXPECT_EQ(glyphs.size(), 255u);
}

TEST(Cp437Glyphs, TheCodesTheGamesDraw) {
    struct Case {
        std::uint8_t code;
        char32_t glyph;
        char ascii;
    };
    const Case cases[] = {
        {2, U'\u263B', '@'},   {15, U'\u263C', '*'},  {24, U'\u2191', '^'},  {25, U'\u2193', 'v'},
        {42, U'*', '*'},       {178, U'\u2593', '#'}, {186, U'\u2551', '|'}, {187, U'\u2557', '+'},
        {188, U'\u255D', '+'}, {200, U'\u255A', '+'}, {201, U'\u2554', '+'}, {205, U'\u2550', '-'},
        {219, U'\u2588', '#'}, {249, U'\u2219', '.'}, {254, U'\u25A0', '#'}, {127, U'\u2302', '^'},
        {'A', U'A', 'A'},      {0, U' ', ' '},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyphOf(c.code), c.glyph) << int(c.code);
        EXPECT_EQ(asciiGlyphOf(c.code), c.ascii) << int(c.code);
    }
}

TEST(Cp437Glyphs, TypedCharactersMapBack) {
    EXPECT_EQ(codeOfGlyph(U'\u00E9'), 130);
    EXPECT_EQ(codeOfGlyph(U'\u00D1'), 165);
    EXPECT_EQ(codeOfGlyph(U'x'), 'x');
    EXPECT_EQ(codeOfGlyph(U'\u20AC'), std::nullopt);
    EXPECT_EQ(codeOfGlyph(U'\n'), std::nullopt);
    for (int code = 128; code < 256; ++code) {
        EXPECT_EQ(codeOfGlyph(glyphOf(static_cast<std::uint8_t>(code))), code);
    }
}

// Text drawn in glyphs (the title picture) gives back every code but 0, whose blank is 32.
TEST(Cp437Glyphs, EveryGlyphShowsItsCode) {
    for (int code = 1; code < 256; ++code) {
        EXPECT_EQ(codeShowingGlyph(glyphOf(static_cast<std::uint8_t>(code))), code);
    }
    EXPECT_EQ(codeShowingGlyph(U' '), 32);
    EXPECT_EQ(codeShowingGlyph(U'\u263A'), 1);
    EXPECT_EQ(codeShowingGlyph(U'\u2302'), 127);
    EXPECT_EQ(codeShowingGlyph(U'\u20AC'), std::nullopt);
}

}  // namespace
}  // namespace orvanel
