#include "console/terminal/speaker_schedule.h"

#include <algorithm>
#include <cmath>

namespace orvanel::terminal {

namespace {
constexpr std::int16_t amplitude = 6000;
constexpr std::size_t mostChanges = 4096;  // far more than a full note queue ever holds
}  // namespace

void SpeakerSchedule::change(std::optional<std::uint16_t> divisor, Instant from) {
    while (!changes_.empty() && changes_.back().at >= from) {
        changes_.pop_back();
    }
    if (changes_.size() >= mostChanges) {
        changes_.pop_front();
    }
    changes_.push_back({from, divisor});
}

bool SpeakerSchedule::soundAhead() const {
    return !silent() || std::any_of(changes_.begin(), changes_.end(), [](const Change& change) {
        return change.divisor.has_value();
    });
}

std::optional<Instant> SpeakerSchedule::nextChange() const {
    if (changes_.empty()) {
        return std::nullopt;
    }
    return changes_.front().at;
}

void SpeakerSchedule::stop() {
    changes_.clear();
    phaseStep_ = 0;
}

void SpeakerSchedule::apply(const Change& change) {
    if (!change.divisor) {
        phaseStep_ = 0;
        return;
    }
    constexpr double fullCount = 65536.0;  // the timer counts a divisor of 0 as 65536
    double divisor = *change.divisor == 0 ? fullCount : *change.divisor;
    double frequency = timerInputHz / divisor;
    phaseStep_ = 2.0 * frequency / sampleRate_;
    phase_ = 0;  // each tone starts at the top of its wave, so it is heard from its first sample
}

void SpeakerSchedule::render(std::span<std::int16_t> samples, Instant first) {
    const double nanosPerSample = 1e9 / sampleRate_;
    // a change falls on the sample nearest its instant
    const auto halfSample = static_cast<std::int64_t>(nanosPerSample / 2);
    for (std::size_t index = 0; index < samples.size(); ++index) {
        Instant at =
            first + Instant(std::llround(static_cast<double>(index) * nanosPerSample) + halfSample);
        while (!changes_.empty() && changes_.front().at < at) {
            apply(changes_.front());
            changes_.pop_front();
        }
        if (phaseStep_ == 0) {
            samples[index] = 0;
            continue;
        }
        samples[index] = (static_cast<std::int64_t>(phase_) % 2 == 0) ? amplitude : -amplitude;
        phase_ += phaseStep_;
        if (phase_ >= 2.0) {
            phase_ = std::fmod(phase_, 2.0);
        }
    }
}

}  // namespace orvanel::terminal
