// The celebration of the goal of Maze 101: waves of twinkling stars to the fanfare, then the
// tribute to the Maze Master.
#pragma once

#include <string>

namespace orvanel {

struct Console;

// Takes the finish time first; leaves the screen as hidden cells in colour 7 and the music in
// the foreground. Returns the finish time.
std::string celebrateMaze101(Console& console);

}  // namespace orvanel
