/*
 * Reads a music string from left to right, one command letter at a time, and turns it into tones
 * and silences. The loop in run skips separators and hands each letter to command, which either
 * changes a setting or works out a frequency and a duration and queues them. The settings live in
 * the score's finalState, so a change acts on what follows it and leaves with the result. A
 * command checks its operands before it stores or queues anything, so a bad one adds nothing to
 * the score but the failed flag.
 */
#include "console/music_string.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "console/play_units.h"

namespace orvanel {

namespace {

constexpr std::array<int, 12> topOctaveHz = {4186, 4435, 4699, 4978, 5274, 5588,
                                             5920, 6272, 6645, 7040, 7459, 7902};
constexpr int topOctave = 6;
constexpr int notesPerOctave = 12;
// A note of length l at tempo t lasts this many play units divided by t x l.
constexpr long unitsOfLengthOneAtTempoOne = 139776;
// A run of digits counts no further than this, which every range is below.
constexpr long numberCeiling = 1'000'000;

// Both ends are allowed values.
struct Range {
    long low;
    long high;
};
constexpr Range octaveRange{0, topOctave};
constexpr Range lengthRange{1, 64};
// Length 0 is accepted here but not by L: a note then takes the current length, and P queues
// nothing.
constexpr Range noteLengthRange{0, 64};
constexpr Range tempoRange{32, 255};
// Number 0 is a rest; 1 to 84 run through seven octaves of twelve notes, from C of octave 0 to B
// of octave 6.
constexpr Range noteNumberRange{0, 84};

// Semitones above C of the letters A to G.
constexpr std::array<int, 7> letterSemitone = {9, 11, 0, 2, 4, 5, 7};

// Thrown from any depth of the parsing and caught in run, where it ends the string.
struct BadCommand {};

class Interpreter {
  public:
    Interpreter(std::string_view text, const MusicState& start) : text_(text) {
        score_.finalState = start;
    }

    MusicScore run() {
        try {
            while (skipSeparators()) {
                command(nextUpper());
            }
        } catch (const BadCommand&) {
            score_.failed = true;
        }
        // The score is moved out, so an interpreter serves for one run.
        return std::move(score_);
    }

  private:
    MusicState& state() { return score_.finalState; }

    bool skipSeparators() {
        while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == ';')) {
            ++position_;
        }
        return position_ < text_.size();
    }

    char nextUpper() {
        if (position_ >= text_.size()) {
            throw BadCommand{};
        }
        // The unsigned char cast keeps toupper defined for characters above 127.
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[position_++])));
    }

    bool atDigit() const {
        return position_ < text_.size() &&
               std::isdigit(static_cast<unsigned char>(text_[position_]));
    }

    // Without a digit at the position nothing is consumed. Separators are not skipped here, so a
    // number must follow its letter directly: in "C 8" the C plays at the current length and the 8
    // then fails as a command.
    std::optional<long> optionalNumber(Range range) {
        if (!atDigit()) {
            return std::nullopt;
        }
        long value = 0;
        while (atDigit()) {
            // Capping at every digit keeps a long run of digits from overflowing, and the capped
            // value still fails the range check.
            value = std::min(numberCeiling, value * 10 + (text_[position_++] - '0'));
        }
        if (value < range.low || value > range.high) {
            throw BadCommand{};
        }
        return value;
    }

    int requiredNumber(Range range) {
        auto value = optionalNumber(range);
        if (!value) {
            throw BadCommand{};
        }
        return static_cast<int>(*value);
    }

    // The duration of a length at the current tempo, lengthened by the dots that follow.
    long dottedDuration(int length) {
        // The length must not be 0, which the callers rule out. At tempo 120 a length of 4 gives
        // 139776 / 480 = 291 units, and one dot makes that 436.
        long units = unitsOfLengthOneAtTempoOne / (static_cast<long>(state().tempo) * length);
        while (position_ < text_.size() && text_[position_] == '.') {
            ++position_;
            units = units * 3 / 2;
            // Tested after each dot, so a long row of dots fails before the product can grow out
            // of hand.
            if (units > longestEntryUnits) {
                throw BadCommand{};
            }
        }
        return units;
    }

    void command(char letter) {
        switch (letter) {
            case 'A':
            case 'B':
            case 'C':
            case 'D':
            case 'E':
            case 'F':
            case 'G':
                return letterNote(letter);
            case 'N': {
                int number = requiredNumber(noteNumberRange);
                // N takes no length of its own, so the L setting applies; dots may still follow
                // the number.
                long units = dottedDuration(state().length);
                if (number == 0) {
                    return queueRest(units);
                }
                return queueNote(
                    noteFrequency((number - 1) / notesPerOctave, (number - 1) % notesPerOctave),
                    units);
            }
            case 'O':
                state().octave = requiredNumber(octaveRange);
                return;
            case 'L':
                state().length = requiredNumber(lengthRange);
                return;
            case 'T':
                state().tempo = requiredNumber(tempoRange);
                return;
            case 'P': {
                int length = requiredNumber(noteLengthRange);
                if (length == 0) {
                    dottedDuration(1);  // the dots are read and have nothing to lengthen
                    return;
                }
                return queueRest(dottedDuration(length));
            }
            case 'M':
                return musicSetting(nextUpper());
            default:
                throw BadCommand{};
        }
    }

    void letterNote(char letter) {
        int semitone = letterSemitone[letter - 'A'];
        if (position_ < text_.size()) {
            char sign = text_[position_];
            if (sign == '#' || sign == '+' || sign == '-') {
                ++position_;
                bool sharp = sign != '-';
                // Refusing B sharp and C flat keeps the semitone within 0 to 11, the bounds of the
                // frequency table. E sharp and F flat would fit the table but are refused too.
                if ((sharp && (letter == 'B' || letter == 'E')) ||
                    (!sharp && (letter == 'C' || letter == 'F'))) {
                    throw BadCommand{};
                }
                semitone += sharp ? 1 : -1;
            }
        }
        // The order in the text is letter, sign, length, dots; the dots are read last, by
        // dottedDuration.
        auto length = optionalNumber(noteLengthRange);
        int noteLength = length && *length != 0 ? static_cast<int>(*length) : state().length;
        queueNote(noteFrequency(state().octave, semitone), dottedDuration(noteLength));
    }

    void musicSetting(char letter) {
        switch (letter) {
            case 'N':
                state().articulation = Articulation::normal;
                return;
            case 'L':
                state().articulation = Articulation::legato;
                return;
            case 'S':
                state().articulation = Articulation::staccato;
                return;
            case 'F':
                state().mode = PlayMode::foreground;
                return;
            case 'B':
                state().mode = PlayMode::background;
                return;
            default:
                throw BadCommand{};
        }
    }

    void queue(std::optional<int> frequencyHz, long units) {
        // The mode is copied into each entry, so "MBCMFD" queues C as background and D as
        // foreground.
        score_.entries.push_back({{frequencyHz, static_cast<int>(units)}, state().mode});
    }

    void queueRest(long units) {
        if (units != 0) {
            queue(std::nullopt, units);
        }
    }

    // A note sounds for part of its duration and is silent for a part, by its articulation; the
    // two parts are rounded down apart, so on purpose a note may be a unit shorter than its
    // duration.
    void queueNote(int frequencyHz, long units) {
        if (units == 0) {
            return;
        }
        switch (state().articulation) {
            case Articulation::legato:
                return queue(frequencyHz, units);
            case Articulation::normal:
                // For 291 units the tone gets 254 and the silence 36, together 290.
                queue(frequencyHz, std::max(1L, units * 7 / 8));
                return queueRest(units / 8);
            case Articulation::staccato:
                queue(frequencyHz, std::max(1L, units * 3 / 4));
                return queueRest(units / 4);
        }
    }

    std::string_view text_;
    std::size_t position_ = 0;
    MusicScore score_;
};

}  // namespace

// Each octave below the top one halves the frequency, and adding half the divisor before dividing
// rounds to the nearest Hz. C of octave 2 is 4186 / 16 = 261.6, which gives 262. The octave must
// lie in 0 to 6 and the semitone in 0 to 11, as neither is checked.
int noteFrequency(int octave, int semitone) {
    int divisor = 1 << (topOctave - octave);
    return (2 * topOctaveHz[semitone] + divisor) / (2 * divisor);
}

MusicScore interpretMusic(std::string_view text, const MusicState& start) {
    return Interpreter(text, start).run();
}

}  // namespace orvanel
