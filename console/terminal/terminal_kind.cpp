/*
 * Works out from TERM and the installed terminfo descriptions what the terminal can do and which
 * description to run it under. probeTerminal loads the named description, reads its facts and keys
 * and frees it; workedAsType then tries richer variants of the name, each kept only if its
 * description is installed with the colours wanted. refusalNote puts the reason for a refusal into
 * words.
 */
#include "console/terminal/terminal_kind.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <cstdlib>
#include <string_view>

#include "console/terminal/terminal_keys.h"

namespace orvanel::terminal {

namespace {

constexpr int sixteenColours = 16;
constexpr int cubeColours = 256;

bool present(const char* capability) {
    char* value = tigetstr(capability);
    return value != nullptr && value != reinterpret_cast<char*>(-1);
}

bool saysDirectColour() {
    const char* colorTerm = std::getenv("COLORTERM");
    std::string_view said = colorTerm ? colorTerm : "";
    return said == "truecolor" || said == "24bit";
}

constexpr std::string_view cube = "-256color";

// The colours a description names; 0 where it is not installed. The description curses works
// with, if any, stays the current one.
int describedColours(const std::string& name, int outFd) {
    // setupterm replaces cur_term, so the one in use is kept here and put back on both paths, even
    // after a failed load.
    TERMINAL* working = cur_term;
    // Given a place for the error, setupterm returns; with null it would print a message and end
    // the program.
    int error = 0;
    int colours = 0;
    if (setupterm(name.c_str(), outFd, &error) == OK) {
        colours = tigetnum("colors");
        del_curterm(cur_term);
    }
    set_curterm(working);
    return colours;
}

// "xterm" and "xterm-16color" are shown with 256 colours by "xterm-256color", where the terminal
// answered for colour 255 and that description is installed.
std::string cubeVariant(const std::string& name, bool fullPalette, int outFd) {
    constexpr std::string_view sixteen = "-16color";
    if (!fullPalette || describedColours(name, outFd) >= cubeColours) {
        return name;
    }
    std::string_view base = name;
    if (base.ends_with(sixteen)) {
        base.remove_suffix(sixteen.size());
    }
    std::string variant = std::string(base) + std::string(cube);
    return describedColours(variant, outFd) >= cubeColours ? variant : name;
}

// "xterm-256color" is shown with direct colour by "xterm-direct", where that is installed.
std::string directVariant(const std::string& name, int outFd) {
    if (!saysDirectColour() || !std::string_view(name).ends_with(cube)) {
        return name;
    }
    std::string direct = name.substr(0, name.size() - cube.size()) + "-direct";
    return describedColours(direct, outFd) > 0 ? direct : name;
}

std::string shownName(const std::string& name) {
    std::string shown = name;
    for (char& c : shown) {
        // Works whether char is signed or not: a byte from 0x80 up is then below ' ' or above '~',
        // so no control or non-ASCII byte reaches the message.
        if (c < ' ' || c > '~') {
            c = '?';
        }
    }
    return shown;
}

}  // namespace

TerminalKind probeTerminal(int outFd) {
    TerminalKind kind;
    const char* name = std::getenv("TERM");
    kind.name = name ? name : "";
    kind.workedAs = kind.name;
    if (kind.name.empty()) {
        return kind;
    }
    int error = 0;
    if (setupterm(kind.name.c_str(), outFd, &error) != OK) {
        return kind;
    }
    kind.known = true;
    int colours = tigetnum("colors");
    kind.colours = colours > 0;
    // Bright text can come from bold or from a palette of 16 colours. A missing colour count is
    // negative, so it passes neither this test nor the one above.
    bool brightShows = present("bold") || colours >= sixteenColours;
    kind.showsClasses = present("cup") && (present("rev") || present("smso")) && brightShows;
    kind.keys = describedKeys();
    // The capabilities and keys above are read from this description, so it is freed only after
    // them.
    del_curterm(cur_term);
    // False, as no full palette is claimed here: only directVariant can change the name.
    kind.workedAs = workedAsType(kind.name, false, outFd);
    return kind;
}

std::string workedAsType(const std::string& name, bool fullPalette, int outFd) {
    // The order matters: with a full palette and COLORTERM=truecolor, "xterm" first becomes
    // "xterm-256color", the ending directVariant needs, and then "xterm-direct", where both are
    // installed.
    return directVariant(cubeVariant(name, fullPalette, outFd), outFd);
}

std::string refusalNote(const TerminalKind& kind) {
    if (kind.name.empty()) {
        return "TERM is not set, so the game cannot use this terminal.";
    }
    std::string quoted = "\"" + shownName(kind.name) + "\"";
    if (!kind.known) {
        return "The terminal type " + quoted + " is not known, so the game cannot use it.";
    }
    // Such a terminal gets plain lines, on which the launcher refuses it as a colour display.
    if (!kind.showsClasses) {
        return "The terminal type " + quoted +
               " cannot put the cursor anywhere or show reverse and bright text, which the "
               "game's screens need; play in a terminal that can, such as xterm.";
    }
    return "The terminal type " + quoted +
           " could not be set up for the game's screens; play in a terminal such as xterm.";
}

}  // namespace orvanel::terminal
