#include "console/web/browser_key.h"

#include <array>
#include <utility>

#include "console/cp437_glyphs.h"
#include "console/key_codes.h"

namespace orvanel::web {

namespace {

constexpr char32_t firstNonAscii = 0x80;

KeyPress character(std::uint8_t code) {
    return KeyPress{code, 0};
}

// The named keys. With num lock off the browser names the keypad's keys as the cursor keys;
// with num lock on it gives their digits, which are plain characters as on the terminal. Tab and
// the function keys, which the programs never read, stay the browser's.
constexpr std::array<std::pair<std::string_view, KeyPress>, 17> namedKeys{{
    {"ArrowUp", {0, scanCode::up}},
    {"ArrowDown", {0, scanCode::down}},
    {"ArrowLeft", {0, scanCode::left}},
    {"ArrowRight", {0, scanCode::right}},
    {"Up", {0, scanCode::up}},
    {"Down", {0, scanCode::down}},
    {"Left", {0, scanCode::left}},
    {"Right", {0, scanCode::right}},
    {"Home", {0, scanCode::home}},
    {"End", {0, scanCode::end}},
    {"PageUp", {0, scanCode::pageUp}},
    {"PageDown", {0, scanCode::pageDown}},
    {"Insert", {0, scanCode::insert}},
    {"Delete", {0, scanCode::del}},
    {"Escape", {keyCode::escape, 0}},
    {"Enter", {keyCode::enter, 0}},
    {"Backspace", {keyCode::backspace, 0}},
}};

// The one character a key value holds, or none when it holds a name or several characters.
std::optional<char32_t> singleCharacter(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 0;
    if (length == 0 || text.size() != length) {
        return std::nullopt;
    }
    if (length == 1) {
        return lead;
    }
    constexpr std::array<unsigned char, 5> leadMask{0, 0, 0x1F, 0x0F, 0x07};
    char32_t value = lead & leadMask[length];
    for (std::size_t index = 1; index < length; ++index) {
        auto next = static_cast<unsigned char>(text[index]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3F);
    }
    return value;
}

}  // namespace

std::optional<KeyPress> keyPressOf(const BrowserKey& event) {
    if (event.alt || event.meta) {
        return std::nullopt;  // the browser's and the desktop's own shortcuts
    }
    for (const auto& [name, press] : namedKeys) {
        if (event.key == name) {
            return press;
        }
    }
    auto typed = singleCharacter(event.key);
    if (!typed) {
        return std::nullopt;  // Shift, Clear, dead keys and the like
    }
    if (event.ctrl) {
        // Ctrl+C is the break key; every other Ctrl shortcut is the browser's (reload, address
        // bar, close, find, print, zoom).
        bool breakKey = *typed == 'c' || *typed == 'C';
        return breakKey ? std::optional(character(keyCode::breakKey)) : std::nullopt;
    }
    if (*typed < firstNonAscii) {
        if (*typed < ' ' || *typed == 0x7F) {
            return std::nullopt;
        }
        return character(static_cast<std::uint8_t>(*typed));
    }
    if (auto code = codeOfGlyph(*typed); code && *code >= firstNonAscii) {
        return character(*code);
    }
    return std::nullopt;
}

}  // namespace orvanel::web
