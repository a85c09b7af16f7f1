// Fills the screen with hidden cells (attribute 0, then the shade block, cell by cell), so that
// the next turn can reveal the maze by its attributes alone.
#pragma once

namespace orvanel {

class TextScreen;

void fillWithHiddenCells(TextScreen& screen);

}  // namespace orvanel
