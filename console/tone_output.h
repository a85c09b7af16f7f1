// The speaker: single tones, the beep, silence and music strings, queued as a schedule of
// instants on the machine's clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "console/instant.h"
#include "console/music_string.h"

namespace orvanel {

class Machine;

// The entries given to the speaker and not yet ended, each with its place on the clock.
class NoteQueue {
  public:
    static constexpr int smallCapacity = 1;
    static constexpr int largeCapacity = 256;

    struct Scheduled {
        ToneEntry entry;
        Instant start;
        Instant end;
    };

    // Forgets the entries that have ended; an empty queue goes back to its small capacity.
    void advance(Instant now);
    void clear();
    void append(const ToneEntry& entry, Instant start, Instant end);

    bool empty() const { return entries_.empty(); }
    // When the last entry ends (the queue is drained).
    Instant end() const { return entries_.back().end; }
    // Entries that have not started yet, and when the first of them starts.
    int waiting(Instant now) const;
    Instant nextStart(Instant now) const;
    int capacity() const { return capacity_; }
    void grow() { capacity_ = largeCapacity; }

  private:
    std::deque<Scheduled> entries_;
    int capacity_ = smallCapacity;
};

class ToneOutput {
  public:
    explicit ToneOutput(Machine& machine);

    // frequencyHz 37 to 32767, ticks below 65536; a tone that rounds to 0 play units is silence.
    void tone(int frequencyHz, float ticks);
    void beep();
    void silence();
    void play(std::string_view musicString);

    const MusicState& musicState() const { return music_; }
    int noteQueueCapacity();

    // Called while a tone waits for the queue, so key presses are still taken in.
    void setKeyIntake(std::function<void()> intake) { keyIntake_ = std::move(intake); }

  private:
    void queue(const ToneEntry& entry, PlayMode mode);
    void waitOnce(Instant deadline);

    Machine& machine_;
    MusicState music_;
    NoteQueue queue_;
    Instant lastEnd_{0};  // when the last entry given to the speaker ends
    std::function<void()> keyIntake_;
    // Counts the silences, so a tune cut off while it waits stops queuing its remaining notes.
    std::uint64_t silenceCount_ = 0;
};

}  // namespace orvanel
