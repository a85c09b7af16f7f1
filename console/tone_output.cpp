/*
 * Schedules tones on the machine's clock: each entry gets a start and an end, and the speaker is
 * told of both when the entry is queued. Tones, beeps and tunes all pass through queue, which
 * places an entry at the end of the one before, or at the time of the call if that is later. Key
 * intake runs after each wait, and silenceCount_ tells the waiting code that the sound was cut off
 * meanwhile.
 */
#include "console/tone_output.h"

#include <algorithm>
#include <cmath>

#include "console/machine.h"
#include "console/play_units.h"
#include "console/run_error.h"

namespace orvanel {

namespace {
constexpr int lowestFrequencyHz = 37;
constexpr int highestFrequencyHz = 32767;
constexpr float tickCeiling = 65536.0f;
// From this many ticks on, a tone has the longest length an entry can hold.
constexpr float ticksOfLongestEntry = 2048.0f;
constexpr int beepFrequencyHz = 800;
constexpr int beepUnits = 128;
}  // namespace

// Entries stand in order of time, so looking at the front is enough. Running empty also takes the
// capacity back to the small one.
void NoteQueue::advance(Instant now) {
    while (!entries_.empty() && entries_.front().end <= now) {
        entries_.pop_front();
    }
    if (entries_.empty()) {
        capacity_ = smallCapacity;
    }
}

void NoteQueue::clear() {
    entries_.clear();
    capacity_ = smallCapacity;
}

void NoteQueue::append(const ToneEntry& entry, Instant start, Instant end) {
    entries_.push_back({entry, start, end});
}

// The entry now sounding has started and takes no place in this count.
int NoteQueue::waiting(Instant now) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [now](const Scheduled& s) { return s.start > now; }));
}

Instant NoteQueue::nextStart(Instant now) const {
    auto next = std::find_if(entries_.begin(), entries_.end(),
                             [now](const Scheduled& s) { return s.start > now; });
    return next == entries_.end() ? now : next->start;
}

ToneOutput::ToneOutput(Machine& machine) : machine_(machine) {}

void ToneOutput::tone(int frequencyHz, float ticks) {
    // The range of ticks is tested as a negated whole so that NaN is refused too.
    if (frequencyHz < lowestFrequencyHz || frequencyHz > highestFrequencyHz ||
        !(ticks >= 0.0f && ticks < tickCeiling)) {
        throw RunError(errorCode::illegalFunctionCall);
    }
    long units = ticks >= ticksOfLongestEntry
                     ? longestEntryUnits
                     : std::min<long>(longestEntryUnits,
                                      std::lround(static_cast<double>(ticks) * playUnitsPerTick));
    // A length of 0, or one that rounds to 0 units, stops the sound and drops the queue instead of
    // adding an entry.
    if (units == 0) {
        silence();
        return;
    }
    queue({frequencyHz, static_cast<int>(units)}, music_.mode);
}

void ToneOutput::beep() {
    queue({beepFrequencyHz, beepUnits}, music_.mode);
}

void ToneOutput::silence() {
    Instant now = machine_.now();
    machine_.silenceSpeaker(now);
    queue_.clear();
    // Without this the next entry would start only where the dropped ones would have ended.
    lastEnd_ = now;
    ++silenceCount_;
}

void ToneOutput::play(std::string_view musicString) {
    MusicScore score = interpretMusic(musicString, music_);
    music_ = score.finalState;
    std::uint64_t silencesBefore = silenceCount_;
    for (const MusicEntry& entry : score.entries) {
        if (silenceCount_ != silencesBefore) {
            return;  // the tune was silenced while it waited: the rest of it is not played
        }
        queue(entry.entry, entry.mode);
    }
    // The entries a failed string did yield are queued first; the error follows them.
    if (score.failed) {
        throw RunError(errorCode::illegalFunctionCall);
    }
}

int ToneOutput::noteQueueCapacity() {
    queue_.advance(machine_.now());
    return queue_.capacity();
}

void ToneOutput::waitOnce(Instant deadline) {
    machine_.waitUntil(deadline);
    if (keyIntake_) {
        keyIntake_();
    }
}

void ToneOutput::queue(const ToneEntry& entry, PlayMode mode) {
    Instant called = machine_.now();
    queue_.advance(called);
    // An emptied queue looks alike whether it played out or was silenced, so the count is compared
    // after the waits.
    const std::uint64_t silencesBefore = silenceCount_;
    if (mode == PlayMode::foreground) {
        while (!queue_.empty()) {
            waitOnce(queue_.end());
            queue_.advance(machine_.now());
        }
    } else {
        // The queue may have run empty and fallen back to the small capacity, so a background
        // entry grows it again.
        if (queue_.capacity() == NoteQueue::smallCapacity) {
            queue_.grow();
        }
        while (queue_.waiting(machine_.now()) >= queue_.capacity()) {
            // When the next entry starts it no longer counts as waiting, which frees a place.
            waitOnce(queue_.nextStart(machine_.now()));
            queue_.advance(machine_.now());
        }
    }
    if (silenceCount_ != silencesBefore) {
        return;  // silenced while it waited for its place (the break key): it is not played
    }
    // An entry follows the one before it without a gap, however late the wait came back.
    Instant start = std::max(lastEnd_, called);
    Instant end = start + playUnits(entry.units);
    // An entry without a frequency sounds nothing but still takes up its time.
    if (entry.frequencyHz) {
        machine_.soundSquareWave(speakerDivisor(*entry.frequencyHz), start);
        // Off when it ends, unless an entry queued later starts there and takes its place.
        machine_.silenceSpeaker(end);
    }
    queue_.append(entry, start, end);
    lastEnd_ = end;
}

}  // namespace orvanel
