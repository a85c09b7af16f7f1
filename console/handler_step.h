// The step a trapped key's handler lets the program go on at.
#pragma once

namespace orvanel {

// Where a key handler lets the program go on: resumeInterrupted, or a step of the program's own.
using HandlerStep = int;
inline constexpr HandlerStep resumeInterrupted = 0;

}  // namespace orvanel
