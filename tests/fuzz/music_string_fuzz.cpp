// The music-string interpreter on any string from any settings: the settings stay in their
// ranges, every entry is playable, and the speaker is given tones it can sound, in time order.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/music_string.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "console/tone_output.h"
#include "tests/fuzz/fuzz_check.h"

namespace orvanel::fuzz {
namespace {

constexpr int longestEntryUnits = 65535;
constexpr int lowestNoteHz = 65;     // C of octave 0
constexpr int highestNoteHz = 7902;  // B of octave 6

bool inRange(const MusicState& state) {
    return state.tempo >= 32 && state.tempo <= 255 && state.length >= 1 && state.length <= 64 &&
           state.octave >= 0 && state.octave <= 6;
}

// Settings a string can have left behind, from four bytes.
MusicState startingState(const std::uint8_t* bytes) {
    MusicState state;
    state.tempo = 32 + bytes[0] % 224;
    state.length = 1 + bytes[1] % 64;
    state.octave = bytes[2] % 7;
    state.articulation = static_cast<Articulation>(bytes[3] % 3);
    state.mode = bytes[3] & 4 ? PlayMode::background : PlayMode::foreground;
    return state;
}

void interpret(std::string_view text, const MusicState& start) {
    MusicScore score = interpretMusic(text, start);
    check(inRange(score.finalState), "the settings stay in range");
    for (const MusicEntry& played : score.entries) {
        check(played.entry.units >= 1 && played.entry.units <= longestEntryUnits,
              "an entry lasts 1 to 65535 play units");
        check(!played.entry.frequencyHz || (*played.entry.frequencyHz >= lowestNoteHz &&
                                            *played.entry.frequencyHz <= highestNoteHz),
              "a note lies within the seven octaves");
    }
}

// The same string played twice through the tone queue of a machine with virtual time.
void play(std::string_view text) {
    sim::SimMachine machine;
    ToneOutput tones(machine);
    for (int time = 0; time < 2; ++time) {
        try {
            tones.play(text);
        } catch (const RunError& error) {
            check(error.code() == errorCode::illegalFunctionCall, "a bad string is error 5");
        }
        check(inRange(tones.musicState()), "the settings kept stay in range");
    }
    Instant last{0};
    for (const sim::SpeakerChange& change : machine.speakerLog()) {
        check(!change.divisor || *change.divisor > 0, "the speaker is never given divisor 0");
        if (change.divisor) {
            check(change.at >= last, "tones start in the order they were queued");
            last = change.at;
        }
    }
}

}  // namespace
}  // namespace orvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t stateBytes = 4;
    if (size < stateBytes) {
        return 0;
    }
    std::string_view text(reinterpret_cast<const char*>(data) + stateBytes, size - stateBytes);
    orvanel::fuzz::interpret(text, orvanel::fuzz::startingState(data));
    orvanel::fuzz::play(text);
    return 0;
}
