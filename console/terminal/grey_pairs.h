// The colours of the light cells on this terminal, chosen by what it can show, so that walls
// and corridors stand apart (a contrast of 2 or more on the common palettes): the exact greys
// with direct colour, greys of the 256-colour cube, dark grey and bright white with 16 colours,
// faint and bold with 8.
#pragma once

namespace orvanel::terminal {

struct GreyPairs {
    short normal = 0;  // colour pairs, 0 where the terminal has no colours
    short bright = 0;
    short dark = 0;  // of a cell that shows nothing: the terminal's own colours where it is dark
    bool brightIsBold = true;  // bright is shown by the bold attribute, not by a colour
    bool normalIsDim = false;  // normal is shown by the faint attribute
    int normalColour = -1;     // the colours of the pairs; -1 is the terminal's own
    int brightColour = -1;
    int background = -1;
};

// Sets up the two colour pairs in the current curses screen. Dark cells show the terminal's own
// background where it is known to be dark (fewer bytes for every change), black otherwise.
GreyPairs setUpGreyPairs(bool darkBackground);

}  // namespace orvanel::terminal
