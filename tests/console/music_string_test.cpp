/*
 * Feeds music strings to interpretMusic and compares the resulting tones and rests, in hertz and
 * play units, with worked-out values. Two helpers build expected entries, and two more strip the
 * play mode from a score so that a whole tune compares as one list. The later tests look at what a
 * single call leaves behind: the entries made before a bad command, the final state to hand to the
 * next call, and the limits that hold for random input.
 */
#include "console/music_string.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace orvanel {
namespace {

using Entries = std::vector<ToneEntry>;

ToneEntry note(int hz, int units) {
    return {hz, units};
}
ToneEntry rest(int units) {
    return {std::nullopt, units};
}

}  // namespace

// googletest finds PrintTo through the argument's namespace, so it has to stand outside the
// unnamed namespace, which is closed and reopened around it. Without it a mismatch would not read
// as "523 Hz x 234".
void PrintTo(const ToneEntry& e, std::ostream* os) {
    *os << (e.frequencyHz ? std::to_string(*e.frequencyHz) + " Hz" : std::string("rest")) << " x "
        << e.units;
}

namespace {

// Drops the foreground or background mode, which matters only to the test that compares MusicEntry
// values directly.
Entries entriesOf(const MusicScore& score) {
    Entries entries;
    for (const MusicEntry& e : score.entries) {
        entries.push_back(e.entry);
    }
    return entries;
}

// A failed parse is reported with its text but does not stop the test, so the entries made up to
// the failure are still compared by the caller.
Entries play(std::string_view text, MusicState start = {}) {
    MusicScore score = interpretMusic(text, start);
    EXPECT_FALSE(score.failed) << text;
    return entriesOf(score);
}

TEST(MusicString, TheErrorTunePlaysThreeQuarterNotesOf234And33Units) {
    // Normal articulation sounds 7/8 of a note and rests for 1/8, with fractions dropped: at T130
    // a quarter note is 268 units, giving 234 and 33.
    EXPECT_EQ(play("l4mnt130o3caf"), (Entries{note(523, 234), rest(33), note(880, 234), rest(33),
                                              note(699, 234), rest(33)}));
}

TEST(MusicString, TheArrivalFanfarePlaysItsFigures) {
    // One quarter note, three staccato ninth notes on the same pitch, then a quarter note on the
    // higher one, each followed by its gap. Staccato splits 3/4 to 1/4: a ninth note of 67 units
    // at T230 becomes 50 and 16.
    auto figure = [](int low, int high, int quarterTone, int quarterGap, int ninthTone,
                     int ninthGap) {
        return Entries{note(low, quarterTone), rest(quarterGap),     note(low, ninthTone),
                       rest(ninthGap),         note(low, ninthTone), rest(ninthGap),
                       note(low, ninthTone),   rest(ninthGap),       note(high, quarterTone),
                       rest(quarterGap)};
    };
    Entries expected;
    // The third figure is slower because t115 comes before it. The tail is a third note, a whole
    // note and n0, a quarter rest at T32 that gives one entry of 1092 units with no gap of its
    // own.
    for (const Entries& part :
         {figure(131, 175, 132, 18, 50, 16), figure(262, 349, 132, 18, 50, 16),
          figure(523, 699, 265, 37, 101, 33),
          Entries{note(880, 354), rest(50), note(1397, 1063), rest(151), rest(1092)}}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(play("t230l4o1mncmsc9c9c9mnfo2mncmsc9c9c9mnft115o3mncmsc9c9c9mnfa3o4f1t32n0"),
              expected);
}

TEST(MusicString, DurationsFollowTempoLengthDotsAndArticulation) {
    struct Case {
        std::string_view text;
        Entries entries;
    };
    // Fractions are dropped at each step, not once at the end. Every dot multiplies by 3/2: a
    // whole note at T32 is 4368 units, and six dots go 6552, 9828, 14742, 22113, 33169, 49753,
    // where a single rounding would give 49754. The sound and its gap are cut separately too, so
    // "c" totals 290 units although "mlc" has 291. A length of 0 on a note means the current
    // length, but p0 yields no entry at all, even with dots.
    const Case cases[] = {
        {"t255l34n0", {rest(16)}},
        {"t230msc9", {note(1047, 50), rest(16)}},
        {"mlc", {note(1047, 291)}},  // the defaults: T120 L4
        {"c", {note(1047, 254), rest(36)}},
        {"ml t32 l1 c.", {note(1047, 6552)}},
        {"ml t32 l1 c......", {note(1047, 49753)}},
        {"t32 l1 p1..", {rest(9828)}},
        {"t32 l1 n0.", {rest(6552)}},
        {"p0...", {}},
        {"ml c8 c", {note(1047, 145), note(1047, 291)}},  // a note's own length is for it alone
        {"ml c0", {note(1047, 291)}},
        {"ml l64 t255 c", {note(1047, 8)}},
        {"ms l64 t255 c", {note(1047, 6), rest(2)}},
        {"mn t255 l64 c", {note(1047, 7), rest(1)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(play(c.text), c.entries) << c.text;
    }
}

TEST(MusicString, PitchesComeFromTheTopOctaveRoundedToTheNearestHz) {
    struct Case {
        std::string_view text;
        int hz;
    };
    // Note numbers run from n1, which is o0c, to n84, which is o6b, so n = 12 * octave + semitone
    // + 1: o3c is 36 + 0 + 1 = 37. The 699 for o3f shows the rounding: o4f is 1397, and half of
    // it, 698.5, goes up.
    const Case cases[] = {
        {"o3c", 523},   {"o3f", 699},  {"o3a", 880},   {"o1c", 131},    {"o1f", 175},
        {"o4f", 1397},  {"o0c", 65},   {"o6b", 7902},  {"o4c#", 1109},  {"o4d-", 1109},
        {"o4c+", 1109}, {"o2g#", 415}, {"o2A-", 415},  {"n1", 65},      {"n84", 7902},
        {"n37", 523},   {"O3 C", 523}, {"o3;;c", 523}, {"o0003c", 523}, {"o6a#", 7459},
    };
    for (const Case& c : cases) {
        // Legato leaves no gap after the note, so exactly one entry is expected.
        Entries entries = play(std::string("ml") + std::string(c.text));
        ASSERT_EQ(entries.size(), 1u) << c.text;
        EXPECT_EQ(entries[0].frequencyHz, c.hz) << c.text;
    }
}

TEST(MusicString, BadCommandsFailAndKeepWhatCameBefore) {
    // Sharps and flats without a black key, numbers outside their range, missing numbers and
    // unknown letters. A blank may part commands but not a letter from its number, so "o 3" fails.
    // The last one fails by duration: a seventh dot takes 49753 to 74629, above the 65535 units an
    // entry may have.
    const std::string_view bad[] = {
        "b#",
        "c-",
        "e#",
        "f-",
        "e+",
        "z",
        "o7",
        "l0",
        "l65",
        "t31",
        "t256",
        "n85",
        "p65",
        "c65",
        "o",
        "l",
        "t",
        "n",
        "p",
        "m",
        "mx",
        "x",
        "#",
        ".",
        "o 3",
        "l99999999999999999999",
        "ml t32 l1 c.......",
    };
    MusicState start;
    // A tempo other than the default shows that the caller's state is used: a legato quarter note
    // is 174 units here, not 291.
    start.tempo = 200;
    for (std::string_view text : bad) {
        // The valid start must survive, while the "c" put after the bad command must not sound,
        // since interpretation stops at the failure.
        MusicScore score = interpretMusic(std::string("o2mlc ") + std::string(text) + "c", start);
        EXPECT_TRUE(score.failed) << text;
        EXPECT_EQ(entriesOf(score), (Entries{note(262, 174)})) << text;
        EXPECT_EQ(score.finalState.octave, 2) << text;
    }
}

TEST(MusicString, SettingsCarryOverAndEachEntryKeepsItsMode) {
    MusicScore first = interpretMusic("T200 L8 O2 MS MB", MusicState{});
    // Letters are accepted in either case, and a string of settings alone changes the state
    // without making entries.
    EXPECT_EQ(first.finalState,
              (MusicState{200, 8, 2, Articulation::staccato, PlayMode::background}));
    EXPECT_TRUE(first.entries.empty());

    MusicScore second = interpretMusic("c mf mlc", first.finalState);
    ASSERT_EQ(second.entries.size(), 3u);
    // The eighth note at T200 is 87 units, split by the carried-over staccato into 65 and 21. The
    // gap shares its note's mode; MF affects the notes that follow it.
    EXPECT_EQ(second.entries[0], (MusicEntry{note(262, 65), PlayMode::background}));
    EXPECT_EQ(second.entries[1], (MusicEntry{rest(21), PlayMode::background}));
    EXPECT_EQ(second.entries[2], (MusicEntry{note(262, 87), PlayMode::foreground}));
}

TEST(MusicString, AnyStringGivesOnlyEntriesTheSpeakerCanPlay) {
    const std::string alphabet = "abcdefgnolptmABCDEFGNOLPTMsfbSFB#+-.;  0123456789xZ";
    // The fixed seed makes the same 20000 strings come up on each run, so a failure can be
    // repeated.
    std::mt19937 random(20261222);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> size(0, 40);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int n = size(random); n > 0; --n) {
            text.push_back(alphabet[pick(random)]);
        }
        MusicScore score = interpretMusic(text, MusicState{});
        // Failed strings are not skipped: whatever entries they made before the bad command must
        // be playable as well.
        for (const MusicEntry& e : score.entries) {
            ASSERT_GE(e.entry.units, 1) << text;
            ASSERT_LE(e.entry.units, 65535) << text;
            if (e.entry.frequencyHz) {
                ASSERT_GE(*e.entry.frequencyHz, 37) << text;
                ASSERT_LE(*e.entry.frequencyHz, 32767) << text;
            }
        }
        // A rejected number must not leak into the state, because that state becomes the start of
        // the next string.
        const MusicState& s = score.finalState;
        ASSERT_TRUE(s.tempo >= 32 && s.tempo <= 255 && s.length >= 1 && s.length <= 64 &&
                    s.octave >= 0 && s.octave <= 6)
            << text;
    }
}

}  // namespace
}  // namespace orvanel
