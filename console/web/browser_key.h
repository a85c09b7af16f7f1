// The browser's key events read as the key presses of a PC keyboard, the same presses the
// terminal's decoder gives for the same keys.
#pragma once

#include <optional>
#include <string_view>

#include "console/machine.h"

namespace orvanel::web {

// One key event as the browser names it: the key's value (a character typed, or a name such as
// "ArrowUp") and the modifiers held.
struct BrowserKey {
    std::string_view key;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

// The key press, or none for a key the game has no use for (the page then keeps it).
std::optional<KeyPress> keyPressOf(const BrowserKey& event);

}  // namespace orvanel::web
