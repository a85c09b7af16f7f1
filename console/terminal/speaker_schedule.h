// The speaker's timeline and the square wave it sounds: changes at instants of the machine's
// clock, rendered into audio samples whose instants the caller names.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>

#include "console/machine.h"

namespace orvanel::terminal {

inline constexpr double timerInputHz = 1193180.0;

class SpeakerSchedule {
  public:
    explicit SpeakerSchedule(int sampleRate) : sampleRate_(sampleRate) {}
    void setSampleRate(int sampleRate) { sampleRate_ = sampleRate; }

    // From this instant on the speaker sounds 1193180 / divisor Hz (none: silence). A change
    // replaces whatever was scheduled from its instant on.
    void change(std::optional<std::uint16_t> divisor, Instant from);
    // Whether the last sample rendered was silent.
    bool silent() const { return phaseStep_ == 0; }
    // Whether anything is still to be heard: a tone sounding or one scheduled.
    bool soundAhead() const;
    // The instant of the first change not rendered yet, if any.
    std::optional<Instant> nextChange() const;
    // Silence now and nothing scheduled.
    void stop();

    // Fills the samples whose first one sounds at `first` on the machine's clock. Changes due
    // before `first` take effect with the first sample.
    void render(std::span<std::int16_t> samples, Instant first);

  private:
    struct Change {
        Instant at;
        std::optional<std::uint16_t> divisor;
    };
    void apply(const Change& change);

    int sampleRate_;
    std::deque<Change> changes_;
    double phaseStep_ = 0;  // half periods per sample; 0 when silent
    double phase_ = 0;
};

}  // namespace orvanel::terminal
