/*
 * Checks tones, beeps and play strings by comparing the simulated speaker's timeline with expected
 * instants. Calls log their changes ahead of time, so a test can see when a note will end without
 * waiting for it. Where a call has to wait, the machine's clock moves on, so its value after the
 * call tells when the call returned. Lengths are counted in play units, turned into instants by
 * playUnits.
 */
#include "console/tone_output.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "console/play_units.h"
#include "console/run_error.h"
#include "tests/console/speaker_timeline.h"

namespace orvanel {
namespace {

using sim::offAt;
using sim::soundAt;
using sim::speakerTimeline;
using Timeline = std::vector<sim::SpeakerChange>;

// The instant after entries of these lengths, one after the other from instant 0.
Instant after(std::initializer_list<int> units) {
    Instant at{0};
    for (int u : units) {
        at += playUnits(u);
    }
    return at;
}

// Gives 0 when nothing was raised; exceptions other than RunError pass through and fail the test.
int errorCodeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunError& error) {
        return error.code();
    }
    return 0;
}

class ToneOutputTest : public ::testing::Test {
  protected:
    sim::SimMachine machine;
    ToneOutput tones{machine};
};

TEST_F(ToneOutputTest, ToneArgumentsOutsideTheirRangesAreError5) {
    struct Case {
        int hz;
        float ticks;
        int code;
    };
    // Frequencies run from 37 to 32767 and lengths from 0 to just under 65536 ticks. A length of 0
    // does not excuse a bad frequency: 0 Hz for 0 ticks is still an error.
    const Case cases[] = {
        {36, 1, 5},      {37, 1, 0},         {32767, 1, 0}, {32768, 1, 5}, {0, 0, 5},
        {800, 65536, 5}, {800, 65535.9f, 0}, {800, -1, 5},  {800, 0, 0},
    };
    for (const Case& c : cases) {
        // Ends the tone of the case before, so that this one has nothing to wait for.
        tones.silence();
        EXPECT_EQ(errorCodeOf([&] { tones.tone(c.hz, c.ticks); }), c.code)
            << c.hz << " Hz " << c.ticks << " ticks";
    }
}

TEST_F(ToneOutputTest, TicksBecomePlayUnitsAndLongTonesHaveTheLongestLength) {
    struct Case {
        float ticks;
        int units;
    };
    // A tick is 32 units, rounded to the nearest: 0.02 * 32 = 0.64 gives 1, and 2047.9 * 32 =
    // 65532.8 gives 65533. From 2048 on, where the product would be 65536 or more, the length
    // stays at 65535.
    const Case cases[] = {{1, 32},          {9, 288},      {0.02f, 1},
                          {2047.9f, 65533}, {2048, 65535}, {40000, 65535}};
    for (const Case& c : cases) {
        machine.clearSpeakerLog();
        // The off this logs does not show in the timeline, which starts silent.
        tones.silence();
        Instant start = machine.now();
        tones.tone(880, c.ticks);
        EXPECT_EQ(speakerTimeline(machine),
                  (Timeline{soundAt(start, 880), offAt(start + playUnits(c.units))}))
            << c.ticks;
    }
}

TEST_F(ToneOutputTest, AToneOfNoLengthStopsABeepStillSounding) {
    tones.beep();
    machine.waitUntil(std::chrono::milliseconds(10));
    // 0.01 * 32 = 0.32 rounds to 0, so no tone starts, but the beep is cut at 10 ms.
    tones.tone(800, 0.01f);  // rounds to no play unit
    EXPECT_EQ(speakerTimeline(machine),
              (Timeline{soundAt(Instant{0}, 800), offAt(std::chrono::milliseconds(10))}));
    EXPECT_EQ(machine.now(), std::chrono::milliseconds(10));
}

TEST_F(ToneOutputTest, ForegroundTonesWaitForTheOneBeforeToEnd) {
    tones.tone(880, 9);
    EXPECT_EQ(machine.now(), Instant{0});
    // The first call returned at once; this one returns when its own tone starts, 288 units later.
    tones.tone(440, 9);
    EXPECT_EQ(machine.now(), playUnits(288));
    EXPECT_EQ(speakerTimeline(machine),
              (Timeline{soundAt(Instant{0}, 880), soundAt(playUnits(288), 440),
                        offAt(after({288, 288}))}));
}

TEST_F(ToneOutputTest, TheErrorTuneTwiceKeepsItsSpacingAndReturnsAtItsLastEntry) {
    tones.play("l4mnt130o3caf");
    // Each note is 234 units of sound and 33 of silence. The call returns when the last silence
    // starts, so the second tune still begins a full 33 units after the last note.
    EXPECT_EQ(machine.now(), after({234, 33, 234, 33, 234}));
    tones.play("l4mnt130o3caf");
    Timeline expected;
    Instant start{0};
    for (int hz : {523, 880, 699, 523, 880, 699}) {
        expected.push_back(soundAt(start, hz));
        expected.push_back(offAt(start + playUnits(234)));
        start += playUnits(234) + playUnits(33);
    }
    EXPECT_EQ(speakerTimeline(machine), expected);
}

TEST_F(ToneOutputTest, BackgroundMusicReturnsAtOnceAndTheQueueGrowsAndShrinks) {
    EXPECT_EQ(tones.noteQueueCapacity(), 1);
    // A string without notes sets the mode but queues nothing, so the capacity stays at 1.
    tones.play("mb");
    EXPECT_EQ(tones.noteQueueCapacity(), 1);
    tones.play("l4mnt130o3caf");
    EXPECT_EQ(machine.now(), Instant{0});
    EXPECT_EQ(tones.noteQueueCapacity(), 256);
    EXPECT_EQ(speakerTimeline(machine).size(), 6u);

    // One unit before the end of the last silence, to show that the queue shrinks only once every
    // entry has finished.
    machine.waitUntil(after({234, 33, 234, 33, 234, 32}));
    EXPECT_EQ(tones.noteQueueCapacity(), 256);  // the last silent entry still plays
    machine.waitUntil(after({234, 33, 234, 33, 234, 33}));
    EXPECT_EQ(tones.noteQueueCapacity(), 1);

    tones.play("c");
    EXPECT_EQ(tones.noteQueueCapacity(), 256);
    tones.silence();
    EXPECT_EQ(tones.noteQueueCapacity(), 1);
    // Silence empties the queue but keeps the music settings.
    EXPECT_EQ(tones.musicState().mode, PlayMode::background);
}

TEST_F(ToneOutputTest, AFullBackgroundQueueWaitsForAPlaceToFree) {
    // 300 entries of 8 units: the first sounds at once, 256 wait, and each further one waits for
    // the next start, so the call returns when entry 43 starts.
    tones.play("mb ml t255 l64 " + std::string(300, 'c'));
    Instant expected{0};
    // 300 notes less 1 sounding and 256 waiting leaves 43 that had to wait for a place.
    for (int i = 0; i < 43; ++i) {
        expected += playUnits(8);
    }
    EXPECT_EQ(machine.now(), expected);
}

TEST_F(ToneOutputTest, ForegroundAfterBackgroundWaitsForTheWholeQueue) {
    // The legato notes have no gaps, so the foreground c starts, and the call returns, after 3 *
    // 291 units.
    tones.play("mb ml l4 t120 ccc mf c");
    EXPECT_EQ(machine.now(), after({291, 291, 291}));
}

TEST_F(ToneOutputTest, SilenceCutsOffTheToneSoundingAndEverythingQueued) {
    tones.play("mb l4 t120 ccc");
    machine.waitUntil(std::chrono::milliseconds(100));
    tones.silence();
    EXPECT_EQ(speakerTimeline(machine),
              (Timeline{soundAt(Instant{0}, 1047), offAt(std::chrono::milliseconds(100))}));
    tones.play("mf c");
    // The new note starts at 100 ms, not after the dropped ones, and sounds for 254 units.
    EXPECT_EQ(speakerTimeline(machine).back(),
              offAt(std::chrono::milliseconds(100) + playUnits(254)));
}

TEST_F(ToneOutputTest, ABadCommandIsError5AndWhatCameBeforeItPlays) {
    // The string is carried out as it is read: o3, ml and the first c take effect, the bad octave
    // stops it, and the octave stays 3.
    EXPECT_EQ(errorCodeOf([&] { tones.play("o3 ml c o7 c"); }), 5);
    EXPECT_EQ(speakerTimeline(machine),
              (Timeline{soundAt(Instant{0}, 523), offAt(playUnits(291))}));
    EXPECT_EQ(tones.musicState().articulation, Articulation::legato);
    EXPECT_EQ(tones.musicState().octave, 3);
}

TEST_F(ToneOutputTest, SettingsCarryOverFromOneStringToTheNext) {
    tones.play("t255l34");
    machine.clearSpeakerLog();
    // The tempo and length from the first string make both entries 16 units long. The n0 is
    // silent, so the timeline starts with the c at 16.
    tones.play("n0 mlc");
    EXPECT_EQ(speakerTimeline(machine),
              (Timeline{soundAt(playUnits(16), 1047), offAt(after({16, 16}))}));
}

}  // namespace
}  // namespace orvanel
