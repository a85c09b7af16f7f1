// How the monochrome display shows a cell's attribute byte: dark, light on dark (normal or
// bright, maybe underlined) or reverse video, each maybe blinking.
#pragma once

#include <cstdint>

namespace orvanel::terminal {

struct CellLook {
    enum class Kind : std::uint8_t { dark, light, reverse };
    Kind kind = Kind::light;
    bool bright = false;
    bool underlined = false;
    bool blinking = false;
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

CellLook lookOf(std::uint8_t attribute);

}  // namespace orvanel::terminal
