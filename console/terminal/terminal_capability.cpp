/*
 * Looks a capability up in the current terminfo description and strips its padding marks.
 */
#include "console/terminal/terminal_capability.h"

#include <ncursesw/curses.h>

namespace orvanel::terminal {

std::string capability(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) {
        return {};
    }
    std::string text = value;
    // Erasing draws the rest back to start, so the search goes on from there: "a$<2>b" becomes
    // "ab".
    for (auto start = text.find("$<"); start != std::string::npos; start = text.find("$<", start)) {
        auto end = text.find('>', start);
        if (end == std::string::npos) {
            break;
        }
        text.erase(start, end - start + 1);
    }
    return text;
}

}  // namespace orvanel::terminal
