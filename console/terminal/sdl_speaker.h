// The speaker through SDL2's audio subsystem (no window). A thread of the speaker's own opens the
// device, so a slow or missing sound system never holds up the program: without a device the
// speaker is simply silent and the program's timing is the same. An open device wakes its
// thread about a hundred times a second even when paused, so while nothing is to be heard the
// device is closed and the audio subsystem shut down; the next sound opens them again.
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
    // Whether the audio device is open now.
    bool deviceOpen() const;

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace orvanel::terminal
