// The two scenes that close a run on the board: the fall into a pit and the arrival at the goal.
#pragma once

#include <string>

namespace orvanel {

struct Console;

// The pit cell shows a shade block, a small square and a small dot over three falling sweeps,
// then goes dark again. With full sound the sweeps are tones and a low tone goes on sounding
// after the scene; without, they are silent rests of about half the length.
void playPitFall(Console& console, bool fullSound, int pitCell);

// Takes the finish time first, then the goal blinks as a sun while the fanfare plays (or for a
// silent pause), and shows as the goal again. Returns the finish time.
std::string playArrival(Console& console, bool fullSound);

}  // namespace orvanel
