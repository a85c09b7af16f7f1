#include "console/web/browser_key.h"

#include "tests/support/keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvanel::web {
namespace {

struct Case {
    BrowserKey event;
    std::optional<KeyPress> press;
};

using test::keys::typed;
KeyPress scan(std::uint8_t code) {
    return KeyPress{0, code};
}

TEST(BrowserKey, TheSameKeyPressesAsTheTerminal) {
    const Case cases[] = {
        {{"ArrowUp"}, test::keys::up},
        {{"ArrowDown"}, test::keys::down},
        {{"ArrowLeft"}, test::keys::left},
        {{"ArrowRight"}, test::keys::right},
        {{"Up"}, scan(72)},  // older browsers' names
        {{"Right"}, scan(77)},
        {{"Home"}, scan(71)},  // also the keypad with num lock off
        {{"End"}, scan(79)},
        {{"PageUp"}, scan(73)},
        {{"PageDown"}, scan(81)},
        {{"Insert"}, scan(82)},
        {{"Delete"}, scan(83)},
        {{"Escape"}, test::keys::esc},
        {{"Enter"}, test::keys::enter},
        {{"Backspace"}, test::keys::backspace},
        {{" "}, test::keys::space},
        {{"a"}, typed('a')},
        {{"Z"}, typed('Z')},
        {{"7"}, typed('7')},  // a digit, also from the keypad with num lock on
        {{"8"}, typed('8')},  // the keypad's 8 with num lock on: a digit, never the up arrow
        {{"+"}, typed('+')},
        {{"~"}, typed('~')},
        {{"c", true}, KeyPress{keyCode::breakKey, 0}},  // Ctrl+C: the break key
        {{"C", true}, KeyPress{keyCode::breakKey, 0}},
        {{"\xC3\xA9"}, KeyPress{130, 0}},      // é
        {{"\xC3\x84"}, KeyPress{142, 0}},      // Ä
        {{"\xE2\x96\x88"}, KeyPress{219, 0}},  // a full block typed from a keyboard that has one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyPressOf(c.event), c.press) << std::string(c.event.key);
    }
}

TEST(BrowserKey, KeysTheGameHasNoUseForStayWithTheBrowser) {
    const BrowserKey events[] = {
        {"Shift"},
        {"Control", true},
        {"Clear"},  // keypad 5 with num lock off
        {"Dead"},
        {"Unidentified"},
        {"Tab"},  // moves the focus to the page's own switches
        {"F1"},
        {"F5"},  // reload
        {"F10"},
        {"F11"},  // full screen
        {"F12"},  // the developer tools
        {"F5", true},
        {"r", true},  // reload
        {"R", true},
        {"l", true},  // the address bar
        {"w", true},  // close the tab
        {"t", true},  // a new tab
        {"f", true},  // find
        {"p", true},  // print
        {"a", true},
        {""},
        {"ab"},            // a composed text, not one key
        {"\xE2\x82\xAC"},  // € has no glyph in the character set
        {"\xC3"},          // a broken character
        {"\xC3\x28"},
        {"\x7F"},
        {"\x01"},
        {"ArrowLeft", false, true},  // Alt+Left: the browser's back
        {"r", false, false, true},   // a desktop shortcut
        {"1", true},                 // Ctrl with a key that is not a letter
        {"+", true},                 // zoom
        {"-", true},
        {"0", true},
    };
    for (const BrowserKey& event : events) {
        EXPECT_EQ(keyPressOf(event), std::nullopt) << std::string(event.key);
    }
}

}  // namespace
}  // namespace orvanel::web
