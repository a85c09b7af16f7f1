// The programs' counting loops and key waits, done as waits on the machine instead of spinning.
#pragma once

#include <optional>
#include <string>

#include "console/handler_step.h"

namespace orvanel {

class KeyInput;
class Machine;

class PassClock {
  public:
    PassClock(Machine& machine, KeyInput& keys);

    // A counting loop of that many passes. Trapped key events are delivered within one pass;
    // a handler that names a step ends the loop early with that step. The time a handler takes
    // counts for no passes.
    std::optional<HandlerStep> countPasses(long passes);
    // Polls until a key arrives and returns it, delivering trapped key events meanwhile.
    std::string waitForKey();

  private:
    Machine& machine_;
    KeyInput& keys_;
};

}  // namespace orvanel
