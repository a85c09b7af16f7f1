// The star ornament of the high-score screen and the Maze 101 finale: an asterisk with a short
// line above, below and to each side, in the current colour.
#pragma once

namespace orvanel {

class TextScreen;

void drawStar(TextScreen& screen, int row, int column);
void eraseStar(TextScreen& screen, int row, int column);

}  // namespace orvanel
