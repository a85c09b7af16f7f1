/*
 * Feeds tone changes to a speaker schedule, renders it into sample buffers and measures the result
 * with soundedTones. Time comes only from the instants passed to change and render, so no test
 * waits on a clock or needs an audio device. Edges are checked to within one sample, about 20.8
 * microseconds at this rate.
 */
#include "console/terminal/speaker_schedule.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/terminal/tone_analysis.h"

namespace orvanel::terminal {
namespace {

using std::chrono::milliseconds;
constexpr int rate = 48000;
// 288 units come to 494,322,912 ns, about 6.5 microseconds under 288 * 2048 / 1193180 s and so
// still within one sample.
constexpr Instant playUnit{1'716'399};  // 2048 / 1193180 s

// Rendering goes in chunks, as a sound device asks for it, so a tone has to run on across calls.
// At 48000 samples the second chunk starts at 10,666,666 ns and the last holds 384 samples.
std::vector<std::int16_t> renderSeconds(SpeakerSchedule& schedule, double seconds,
                                        std::size_t chunk = 512) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t first = 0; first < samples.size(); first += chunk) {
        std::size_t count = std::min(chunk, samples.size() - first);
        schedule.render({samples.data() + first, count},
                        Instant(static_cast<std::int64_t>(first * 1e9 / rate)));
    }
    return samples;
}

TEST(SpeakerSchedule, ToneSoundsItsFrequencyFromItsStartToItsEnd) {
    SpeakerSchedule schedule(rate);
    // Integer division gives 1355, which sounds at about 880.6 Hz, so the check below works from
    // the divisor and not from 880.
    std::uint16_t divisor = 1193180 / 880;
    schedule.change(divisor, milliseconds(100));
    schedule.change(std::nullopt, milliseconds(100) + 288 * playUnit);  // 9 ticks
    auto tones = soundedTones(renderSeconds(schedule, 1.0), rate);
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(tones[0].startSeconds, 0.100, 1.0 / rate);
    EXPECT_NEAR(tones[0].lengthSeconds, 288 * 2048 / 1193180.0, 1.0 / rate);
    EXPECT_NEAR(tones[0].frequencyHz, 1193180.0 / divisor, 880 * 0.01);
}

TEST(SpeakerSchedule, SilenceIsSilentAndAnEarlierChangeReplacesLaterOnes) {
    SpeakerSchedule schedule(rate);
    schedule.change(2000, milliseconds(10));
    schedule.change(std::nullopt, milliseconds(500));
    // This drops the change at 500 ms, leaving a tone from 10 to 50 ms, the 0.040 s checked below.
    schedule.change(std::nullopt, milliseconds(50));  // silenced early: the rest is dropped
    schedule.change(1000, milliseconds(300));
    schedule.change(std::nullopt, milliseconds(320));
    auto tones = soundedTones(renderSeconds(schedule, 0.6), rate);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_NEAR(tones[0].lengthSeconds, 0.040, 1.0 / rate);
    EXPECT_NEAR(tones[1].startSeconds, 0.300, 1.0 / rate);
    EXPECT_NEAR(tones[1].lengthSeconds, 0.020, 1.0 / rate);
}

TEST(SpeakerSchedule, BackToBackTonesAndLateChanges) {
    SpeakerSchedule schedule(rate);
    // 4800 samples are 100 ms, so the change for 50 ms below comes too late and starts at sample 0
    // of the next buffer.
    std::vector<std::int16_t> first(4800);
    schedule.render(first, Instant{0});
    // a change for an instant already rendered takes effect with the next sample
    schedule.change(1193180 / 523, milliseconds(50));
    schedule.change(1193180 / 880, milliseconds(200));
    schedule.change(std::nullopt, milliseconds(300));
    std::vector<std::int16_t> rest(48000);
    schedule.render(rest, milliseconds(100));
    auto tones = soundedTones(rest, rate);
    ASSERT_EQ(tones.size(), 1u);  // no gap between the two tones
    EXPECT_NEAR(tones[0].startSeconds, 0.0, 1.0 / rate);
    EXPECT_NEAR(tones[0].lengthSeconds, 0.200, 1.0 / rate);
    // The second tone fills samples 4800 to 9599 of this buffer. One sample is left off at each
    // end, so an edge rounded by a sample cannot bring in its neighbour.
    auto secondTone = soundedTones(std::span(rest).subspan(4800 + 1, 4800 - 2), rate);
    ASSERT_EQ(secondTone.size(), 1u);
    EXPECT_NEAR(secondTone[0].frequencyHz, 1193180.0 / (1193180 / 880), 880 * 0.01);
}

TEST(SpeakerSchedule, StopSilencesAtOnce) {
    SpeakerSchedule schedule(rate);
    schedule.change(1000, Instant{0});
    schedule.change(std::nullopt, milliseconds(900));
    std::vector<std::int16_t> samples(480);
    schedule.render(samples, Instant{0});
    schedule.stop();
    // The same buffer is used again, still holding the tone, so render has to write the zeros
    // itself.
    schedule.render(samples, milliseconds(10));
    for (std::int16_t sample : samples) {
        ASSERT_EQ(sample, 0);
    }
}

}  // namespace
}  // namespace orvanel::terminal
