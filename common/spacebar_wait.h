// The waits for the Spacebar: every other key is read and discarded without a tone.
#pragma once

namespace orvanel {

class PassClock;

void waitForSpacebar(PassClock& clock);
// The same, where Esc also ends the wait: true when Esc came.
bool waitForSpacebarOrEsc(PassClock& clock);

}  // namespace orvanel
