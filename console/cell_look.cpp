/*
 * Sorts an attribute byte by its colour bits, with dark and reverse tested first, so that whatever
 * matches neither becomes a light cell.
 */
#include "console/cell_look.h"

namespace orvanel {

namespace {
constexpr std::uint8_t colourBits = 0x77;
constexpr std::uint8_t reverseColours = 0x70;
constexpr std::uint8_t foregroundBits = 0x07;
constexpr std::uint8_t underlineForeground = 0x01;
constexpr std::uint8_t intensityBit = 0x08;
constexpr std::uint8_t blinkBit = 0x80;
}  // namespace

CellLook lookOf(std::uint8_t attribute) {
    CellLook look;
    // Blink and intensity are masked out, so 0x88 is as dark as 0x00 and keeps blinking false.
    if ((attribute & colourBits) == 0) {
        look.kind = CellLook::Kind::dark;
        return look;
    }
    look.blinking = (attribute & blinkBit) != 0;
    if ((attribute & colourBits) == reverseColours) {
        look.kind = CellLook::Kind::reverse;
        return look;
    }
    look.bright = (attribute & intensityBit) != 0;
    look.underlined = (attribute & foregroundBits) == underlineForeground;
    return look;
}

}  // namespace orvanel
