// The dialog frame: a double-line box drawn by four runners from the centre of the screen, inside
// which the launcher asks every question.
#pragma once

namespace orvanel {

struct Console;

// The whole animation on a cleared screen: the centre spark, the line running out to columns 20
// and 61, then the sides and the edges.
void drawDialogFrame(Console& console);

// The frame from its vertical stage on, as the resume path draws it on the blank screen.
void drawDialogFrameFromSides(Console& console);

}  // namespace orvanel
