/*
 * Turns counting loops and key waits into waits on the machine. Both loops dispatch pending key
 * events first and wait only when none is due, so an event that is due is not left behind a long
 * wait.
 */
#include "console/pass_clock.h"

#include "console/key_input.h"
#include "console/machine.h"
#include "console/pass_length.h"

namespace orvanel {

PassClock::PassClock(Machine& machine, KeyInput& keys) : machine_(machine), keys_(keys) {}

std::optional<HandlerStep> PassClock::countPasses(long passes) {
    Instant deadline = machine_.now() + passes * passLength;
    for (;;) {
        keys_.takeArrivals();
        Instant beforeHandler = machine_.now();
        if (auto step = keys_.dispatchPending()) {
            return step;
        }
        // Moves the deadline by the time the dispatch took: at the default pass length, 10 passes
        // end after 2 ms, or after 7 ms if a handler used 5.
        deadline += machine_.now() - beforeHandler;
        if (keys_.eventsDue()) {
            continue;
        }
        if (machine_.now() >= deadline) {
            return std::nullopt;
        }
        machine_.waitUntil(deadline);
    }
}

std::string PassClock::waitForKey() {
    for (;;) {
        std::string key = keys_.poll();
        if (!key.empty()) {
            return key;
        }
        keys_.dispatchPending();
        if (!keys_.eventsDue()) {
            machine_.waitUntil(Instant::max());
        }
    }
}

}  // namespace orvanel
