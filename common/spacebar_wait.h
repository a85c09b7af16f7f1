// The waits for the Spacebar: every other key is read and discarded without a tone.
#pragma once

namespace orvanel {

class PassClock;

void waitForSpacebar(PassClock& clock);

}  // namespace orvanel
