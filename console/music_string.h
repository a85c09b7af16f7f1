// The music-string language: a pure interpreter from a string to the tone entries it plays.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace orvanel {

enum class Articulation { normal, legato, staccato };
enum class PlayMode { foreground, background };

// The settings of the music strings, kept across all the strings a program plays.
struct MusicState {
    int tempo = 120;
    int length = 4;
    int octave = 4;
    Articulation articulation = Articulation::normal;
    PlayMode mode = PlayMode::foreground;
    friend bool operator==(const MusicState&, const MusicState&) = default;
};

// One tone or one silence of a number of play units.
struct ToneEntry {
    std::optional<int> frequencyHz;  // none: silence
    int units = 0;
    friend bool operator==(const ToneEntry&, const ToneEntry&) = default;
};

// An entry as the string queues it, with the mode in force at that point of the string.
struct MusicEntry {
    ToneEntry entry;
    PlayMode mode = PlayMode::foreground;
    friend bool operator==(const MusicEntry&, const MusicEntry&) = default;
};

struct MusicScore {
    std::vector<MusicEntry> entries;  // everything before the first bad command
    MusicState finalState;            // the settings after the last good command
    bool failed = false;              // a bad command ended the string
};

MusicScore interpretMusic(std::string_view text, const MusicState& start);

// The frequency of note k (0 = C to 11 = B) in an octave, rounded to the nearest Hz.
int noteFrequency(int octave, int semitone);

}  // namespace orvanel
