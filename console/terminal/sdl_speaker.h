// The speaker through SDL2's audio subsystem (no window). The device is opened on a thread of its
// own, so a slow or missing sound system never holds up the program: without a device the
// speaker is simply silent and the program's timing is the same.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "console/machine.h"

namespace orvanel::terminal {

class SdlSpeaker {
  public:
    using Clock = std::chrono::steady_clock;
    // `start` is instant 0 of the machine's clock.
    explicit SdlSpeaker(Clock::time_point start);
    ~SdlSpeaker();
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;

    void change(std::optional<std::uint16_t> divisor, Instant from);
    // Silent at once, for good: the device is closed.
    void close();

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace orvanel::terminal
