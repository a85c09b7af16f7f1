/*
 * Both waits take keys one at a time from the clock's waitForKey and compare the whole key text,
 * so no other key ends them.
 */
#include "common/spacebar_wait.h"

#include <string>

#include "console/key_codes.h"
#include "console/pass_clock.h"

namespace orvanel {

void waitForSpacebar(PassClock& clock) {
    while (clock.waitForKey() != keyText::space) {
    }
}

bool waitForSpacebarOrEsc(PassClock& clock) {
    for (;;) {
        const std::string key = clock.waitForKey();
        if (key == keyText::space) {
            return false;
        }
        if (key == keyText::escape) {
            return true;
        }
    }
}

}  // namespace orvanel
