/*
 * Walks a fixed table of terminfo names, asks the current description for the sequence of each,
 * and pairs the usable ones with the table's PC key.
 */
#include "console/terminal/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <string>

namespace orvanel::terminal {

namespace {

constexpr std::size_t longestKey = 32;
constexpr char escape = static_cast<char>(keyCode::escape);

struct Capability {
    const char* name;
    KeyPress key;
};

constexpr KeyPress extended(std::uint8_t scan) {
    // Character 0 with a scan code marks a key that types no character; Enter, which has one, is
    // written out in the table instead.
    return KeyPress{0, scan};
}

constexpr std::uint8_t f(int number) {
    // Counts up from F1, so f(10) is f1 + 9. This holds only for a run of scan codes without a
    // gap, as F1 to F10 have.
    return static_cast<std::uint8_t>(scanCode::f1 + number - 1);
}

// The cursor and editing keys, the keypad's Enter, and F1 to F10. The keypad's corners are left
// out: their sequences are the digits' of a keypad in application mode, which read as digits.
constexpr Capability capabilities[] = {
    {"kcuu1", extended(scanCode::up)},
    {"kcud1", extended(scanCode::down)},
    {"kcub1", extended(scanCode::left)},
    {"kcuf1", extended(scanCode::right)},
    {"khome", extended(scanCode::home)},
    {"kend", extended(scanCode::end)},
    {"kpp", extended(scanCode::pageUp)},
    {"knp", extended(scanCode::pageDown)},
    {"kich1", extended(scanCode::insert)},
    {"kdch1", extended(scanCode::del)},
    {"kent", KeyPress{keyCode::enter, 0}},
    {"kf1", extended(f(1))},
    {"kf2", extended(f(2))},
    {"kf3", extended(f(3))},
    {"kf4", extended(f(4))},
    {"kf5", extended(f(5))},
    {"kf6", extended(f(6))},
    {"kf7", extended(f(7))},
    {"kf8", extended(f(8))},
    {"kf9", extended(f(9))},
    {"kf10", extended(f(10))},
};

}  // namespace

std::vector<TerminalKey> describedKeys() {
    std::vector<TerminalKey> keys;
    for (const Capability& capability : capabilities) {
        const char* value = tigetstr(capability.name);
        if (value == nullptr || value == reinterpret_cast<char*>(-1)) {
            continue;
        }
        std::string sequence = value;
        // A single byte is left out: a lone escape could not be told from the Esc key, and a
        // "kent" of plain carriage return fails here too.
        if (sequence.size() >= 2 && sequence.size() <= longestKey && sequence[0] == escape) {
            keys.push_back({sequence, capability.key});
        }
    }
    return keys;
}

}  // namespace orvanel::terminal
