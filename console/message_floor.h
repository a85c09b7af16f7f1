// How long a message presented before a file operation or a hand-over stays on view, the same
// on every machine that shows one.
#pragma once

#include <chrono>

#include "console/display_state.h"
#include "console/instant.h"

namespace orvanel {

// Long enough to be read even when the next screen follows at once.
inline constexpr Instant messageFloor = std::chrono::milliseconds(250);

// Whether any cell shows something to read.
bool showsText(const DisplayState& state);

// Until when a display presented at that instant stays on view before the next screen may
// replace it: a screen with nothing to read need not stay.
Instant messageShownUntil(const DisplayState& state, Instant presentedAt);

}  // namespace orvanel
