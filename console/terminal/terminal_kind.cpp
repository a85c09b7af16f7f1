#include "console/terminal/terminal_kind.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <cstdlib>

namespace orvanel::terminal {

namespace {
bool present(const char* capability) {
    char* value = tigetstr(capability);
    return value != nullptr && value != reinterpret_cast<char*>(-1);
}
}  // namespace

TerminalKind probeTerminal(int outFd) {
    TerminalKind kind;
    const char* name = std::getenv("TERM");
    kind.name = name ? name : "";
    if (kind.name.empty()) {
        return kind;
    }
    int error = 0;
    if (setupterm(kind.name.c_str(), outFd, &error) != OK) {
        return kind;
    }
    kind.known = true;
    constexpr int fullPalette = 16;
    bool brightShows = present("bold") || tigetnum("colors") >= fullPalette;
    kind.showsClasses = present("cup") && (present("rev") || present("smso")) && brightShows;
    del_curterm(cur_term);
    return kind;
}

}  // namespace orvanel::terminal
