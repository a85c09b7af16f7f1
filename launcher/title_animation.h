// The title animation: the table of "titles" drawn into the cell memory in bursts paced by tones,
// then a rising sweep while the last of the picture is written.
#pragma once

#include <string_view>

namespace orvanel {

inline constexpr std::string_view titleTableFileName = "titles";

struct Console;

// Plays the animation on a cleared screen. A file error, or a tone the speaker refuses, is raised
// as a RunError for the error recovery.
void playTitleAnimation(Console& console);

}  // namespace orvanel
