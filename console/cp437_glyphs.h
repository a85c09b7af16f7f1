// The glyphs of the PC character set: every one of the 256 codes as the Unicode character that
// looks like it, and as the nearest plain ASCII character for terminals that cannot show Unicode.
#pragma once

#include <cstdint>
#include <optional>

namespace orvanel {

// The Unicode character showing this code's glyph; never a control character.
char32_t glyphOf(std::uint8_t code);

// The nearest printable ASCII character (32 to 126), for a locale that is not UTF-8.
char asciiGlyphOf(std::uint8_t code);

// The code whose glyph is this character, for typed characters outside ASCII (codes 128 to 255).
std::optional<std::uint8_t> codeOfGlyph(char32_t character);

// The code showing this glyph, of all 256, for text drawn in glyphs; the blank is 32, not 0.
std::optional<std::uint8_t> codeShowingGlyph(char32_t glyph);

}  // namespace orvanel
