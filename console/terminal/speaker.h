// The terminal's speaker: the square wave of the speaker's schedule, sounded on the sound
// device by a thread of the speaker's own, so that a slow, missing or failing device never holds
// up the program. Without a device the speaker is silent and the program's timing is the same.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "console/machine.h"

namespace orvanel::terminal {

// Every sound is heard this long after its instant on the machine's clock: the device is given
// the samples of each instant as that instant comes, and holds them this long before they sound.
inline constexpr Instant speakerLatency = std::chrono::milliseconds(20);
// A silence this long with nothing after it stops the device until the next tone; a tune's
// rests are shorter, so a tune keeps the device running.
inline constexpr Instant quietBeforeStopping = std::chrono::milliseconds(500);

// The sound device the speaker uses unless it is told another.
inline constexpr const char* defaultSoundDevice = "default";

class Speaker {
  public:
    using Clock = std::chrono::steady_clock;
    // `start` is instant 0 of the machine's clock; `device` names the sound device.
    explicit Speaker(Clock::time_point start, std::string device = defaultSoundDevice);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    void change(std::optional<std::uint16_t> divisor, Instant from);
    // Silent at once, for good: the device is closed before this returns.
    void close();
    // Whether the sound device is open now.
    bool deviceOpen() const;

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace orvanel::terminal
