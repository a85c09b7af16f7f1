// The keys the programs look at, as a PC keyboard reports them: the character code of an
// ordinary key, the scan code of an extended key (which arrives with character 0), and the text
// the key poll gives for a key.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvanel {

namespace keyCode {
inline constexpr std::uint8_t breakKey = 3;  // Ctrl+Break; Ctrl+C on a terminal
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t escape = 27;
inline constexpr std::uint8_t space = 32;
}  // namespace keyCode

namespace scanCode {
inline constexpr std::uint8_t f1 = 59;  // F2 to F10 follow, up to 68
inline constexpr int functionKeys = 10;
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t pageUp = 73;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t pageDown = 81;
inline constexpr std::uint8_t insert = 82;
inline constexpr std::uint8_t del = 83;
}  // namespace scanCode

// What the key poll gives: one character, or character 0 and the scan code.
namespace keyText {
inline constexpr std::string_view backspace = "\b";
inline constexpr std::string_view enter = "\r";
inline constexpr std::string_view escape = "\x1b";
inline constexpr std::string_view space = " ";
inline constexpr std::string_view downArrow{"\0P", 2};
}  // namespace keyText

}  // namespace orvanel
