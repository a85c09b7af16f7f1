// What the marker's step cycle needs from the console: the four trapped cursor keys, the key
// buffer, the speaker, the counting loop, and the scenes that close a run.
#pragma once

#include <optional>

#include "console/handler_step.h"
#include "game/heading.h"

namespace orvanel {

class MarkerDevices {
  public:
    virtual ~MarkerDevices() = default;
    virtual void trapOn(Heading key) = 0;
    virtual void trapOff(Heading key) = 0;
    virtual void flushKeys() = 0;
    virtual void beep() = 0;
    virtual void stopTone() = 0;
    // Counts that many passes; a handler that ran meanwhile ends the count early with its step.
    virtual std::optional<HandlerStep> countPasses(long passes) = 0;
    virtual void playPitFall(int pitCell) = 0;
    virtual void playArrival() = 0;
};

}  // namespace orvanel
