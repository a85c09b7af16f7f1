// The key presses the tests script, by the names of the keys.
#pragma once

#include "console/key_codes.h"
#include "console/machine.h"

namespace orvanel::test::keys {

inline constexpr KeyPress up{0, scanCode::up};
inline constexpr KeyPress left{0, scanCode::left};
inline constexpr KeyPress right{0, scanCode::right};
inline constexpr KeyPress down{0, scanCode::down};
inline constexpr KeyPress esc{keyCode::escape, 0};
inline constexpr KeyPress enter{keyCode::enter, 0};
inline constexpr KeyPress space{keyCode::space, 0};
inline constexpr KeyPress backspace{keyCode::backspace, 0};
constexpr KeyPress typed(char c) {
    return KeyPress{static_cast<std::uint8_t>(c), 0};
}

}  // namespace orvanel::test::keys
