// Asks the terminal for the last colour of its palette (OSC 4, colour 255) and for its own
// background colour (OSC 11). A device attributes request follows them, which nearly every
// terminal answers, so a terminal that does not know the first questions costs only the round
// trip; one that answers none costs the time limit.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace orvanel::terminal {

enum class Background { dark, light, unknown };

struct BackgroundAnswer {
    Background background = Background::unknown;
    // It answered for colour 255: it shows 256 colours, whatever its description says.
    bool fullPalette = false;
    std::string typed;  // bytes that came meanwhile and were not part of the answers: keys
};

// The terminal's input must be in the game's modes (no echo, byte by byte).
BackgroundAnswer askBackground(int inFd, int outFd, std::chrono::milliseconds limit);

// The background an answer names ("\x1b]11;rgb:RRRR/GGGG/BBBB" and its end), if it is one.
Background backgroundOf(std::string_view answer);

// The background as it is handed to the program started next, and read back there.
std::string_view backgroundName(Background background);
Background backgroundNamed(std::string_view name);

}  // namespace orvanel::terminal
