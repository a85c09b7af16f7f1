// The glyphs of the PC character set (code page 437), for the title sources and their captures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace orvanel::tools {

// The glyph each byte shows; byte 0 shows as a blank.
const std::array<char32_t, 256>& codePage437();

// The byte that shows the glyph; a blank is byte 32.
std::optional<std::uint8_t> codePage437Byte(char32_t glyph);

}  // namespace orvanel::tools
