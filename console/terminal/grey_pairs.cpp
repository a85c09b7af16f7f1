#include "console/terminal/grey_pairs.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "console/cell_look.h"

namespace orvanel::terminal {

namespace {

constexpr short normalPair = 1;
constexpr short brightPair = 2;
constexpr int terminalBackground = -1;
constexpr int directColours = 1 << 24;
constexpr int cubeColours = 256;
constexpr int cubeGrey = 248;   // #a8a8a8
constexpr int cubeWhite = 231;  // #ffffff
constexpr int fullPalette = 16;
constexpr int grey16 = 8;  // colour 7 is nearly as light as 15 on xterm's and Tango's palettes
constexpr int brightWhite16 = 15;
constexpr int noColourDim = 1 << 4;  // the bit of the faint attribute in no_color_video

bool directColour() {
    return COLORS >= directColours || tigetflag("RGB") > 0;
}

}  // namespace

GreyPairs setUpGreyPairs(bool darkBackground) {
    GreyPairs pairs;
    if (!has_colors() || start_color() != OK) {
        return pairs;
    }
    // Outside the cells the terminal keeps its own colours, which also keeps the resets short.
    use_default_colors();
    int background = darkBackground ? terminalBackground : COLOR_BLACK;
    int normal = COLOR_WHITE;
    int bright = COLOR_WHITE;
    if (directColour()) {
        normal = static_cast<int>(normalGreyRgb);
        bright = static_cast<int>(brightGreyRgb);
    } else if (COLORS >= cubeColours) {
        normal = cubeGrey;
        bright = cubeWhite;
    } else if (COLORS >= fullPalette) {
        normal = grey16;
        bright = brightWhite16;
    }
    init_extended_pair(normalPair, normal, background);
    init_extended_pair(brightPair, bright, background);
    pairs.normal = normalPair;
    pairs.bright = brightPair;
    pairs.dark = darkBackground ? 0 : normalPair;
    pairs.brightIsBold = bright == normal;
    // most terminals draw bold in the same colour: faint normal cells make the difference, where
    // the terminal shows faint text in colour
    char* dim = tigetstr("dim");
    int noColourWith = tigetnum("ncv");
    bool dimInColour = noColourWith < 0 || (noColourWith & noColourDim) == 0;
    pairs.normalIsDim =
        pairs.brightIsBold && dim != nullptr && dim != reinterpret_cast<char*>(-1) && dimInColour;
    pairs.normalColour = normal;
    pairs.brightColour = bright;
    pairs.background = background;
    return pairs;
}

}  // namespace orvanel::terminal
