// The double-lined box in which the game's menu and maze choice are asked.
#pragma once

namespace orvanel {

class TextScreen;

// Clears the screen and draws the box over rows 6 to 16 and columns 20 to 61 in the current
// colour, with the cursor hidden.
void drawDialogBox(TextScreen& screen);

}  // namespace orvanel
