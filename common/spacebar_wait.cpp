#include "common/spacebar_wait.h"

#include "console/key_codes.h"
#include "console/pass_clock.h"

namespace orvanel {

void waitForSpacebar(PassClock& clock) {
    while (clock.waitForKey() != keyText::space) {
    }
}

}  // namespace orvanel
