// How the monochrome display shows a cell's attribute byte: dark, light on dark (normal or
// bright, maybe underlined) or reverse video, each maybe blinking. Both machines that draw cells
// (the terminal and the web page) take the look from here.
#pragma once

#include <cstdint>

namespace orvanel {

struct CellLook {
    enum class Kind : std::uint8_t { dark, light, reverse };
    Kind kind = Kind::light;
    bool bright = false;
    bool underlined = false;
    bool blinking = false;
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

CellLook lookOf(std::uint8_t attribute);

// The greys of a light cell as red, green and blue, where a display can show exact colours:
// normal at about two thirds of bright, as the monochrome display showed them.
constexpr std::uint32_t normalGreyRgb = 0xAAAAAA;
constexpr std::uint32_t brightGreyRgb = 0xFFFFFF;

}  // namespace orvanel
