// The marks a program leaves on screen while it hands over to the other one.
#pragma once

namespace orvanel {

class TextScreen;

// Four bright full blocks at the corners of rows 2 and 24, written straight into cell memory
// (characters first, then attributes, each time top left, top right, bottom right, bottom left);
// then the cursor to row 1, column 1.
void drawHandOverMarks(TextScreen& screen);

}  // namespace orvanel
