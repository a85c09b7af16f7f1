// The real SDL path, with SDL's disk audio driver writing the stream to a file.
#include "console/terminal/sdl_speaker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/terminal/tone_analysis.h"

namespace orvanel::terminal {
namespace {

using namespace std::chrono_literals;
constexpr int rate = 48000;
constexpr Instant playUnit{1'716'399};

std::vector<std::int16_t> readSamples(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST(SdlSpeaker, DiskDriverRendersA9TickToneAt880HzAndSilenceSilent) {
    auto path = std::filesystem::temp_directory_path() /
                ("orvanel-speaker-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    auto start = SdlSpeaker::Clock::now();
    auto instant = [&] {
        return std::chrono::duration_cast<Instant>(SdlSpeaker::Clock::now() - start);
    };
    {
        SdlSpeaker speaker(start);
        std::this_thread::sleep_for(300ms);  // the device opens on its own thread
        Instant from = instant() + 100ms;
        std::uint16_t divisor = 1193180 / 880;
        speaker.change(divisor, from);
        speaker.change(std::nullopt, from + 288 * playUnit);
        std::this_thread::sleep_for(900ms);
        speaker.close();
    }
    auto samples = readSamples(path);
    std::filesystem::remove(path);
    ASSERT_GT(samples.size(), static_cast<std::size_t>(rate / 2))
        << "the disk driver wrote too little";
    auto tones = soundedTones(samples, rate);
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(tones[0].frequencyHz, 880.0, 8.8);
    EXPECT_NEAR(tones[0].lengthSeconds, 288 * 2048 / 1193180.0, 0.002);
}

// An open device wakes its thread about a hundred times a second, so it is closed once nothing
// has sounded for a while, and opened again by the next tone, which still sounds whole: the
// disk driver's file, begun anew when the device opens, holds that tone at its full length.
TEST(SdlSpeaker, ClosesTheDeviceWhileNothingSoundsAndOpensItAgainForTheNextTone) {
    auto path = std::filesystem::temp_directory_path() /
                ("orvanel-speaker-idle-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    auto start = SdlSpeaker::Clock::now();
    auto instant = [&] {
        return std::chrono::duration_cast<Instant>(SdlSpeaker::Clock::now() - start);
    };
    auto waitFor = [](auto condition, std::chrono::milliseconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!condition() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(10ms);
        }
        return condition();
    };
    {
        SdlSpeaker speaker(start);
        ASSERT_TRUE(waitFor([&] { return speaker.deviceOpen(); }, 2000ms)) << "never opened";
        EXPECT_TRUE(waitFor([&] { return !speaker.deviceOpen(); }, 3000ms))
            << "still open with nothing to sound";
        Instant from = instant();  // no notice ahead: the tone starts as it is given
        speaker.change(1193180 / 880, from);
        speaker.change(std::nullopt, from + 288 * playUnit);
        EXPECT_TRUE(waitFor([&] { return speaker.deviceOpen(); }, 200ms));
        std::this_thread::sleep_for(900ms);
        speaker.close();
    }
    auto samples = readSamples(path);
    std::filesystem::remove(path);
    auto tones = soundedTones(samples, rate);
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(tones[0].frequencyHz, 880.0, 8.8);
    EXPECT_NEAR(tones[0].lengthSeconds, 288 * 2048 / 1193180.0, 0.002);
}

TEST(SdlSpeaker, WithoutAnAudioDeviceItIsSilentAndNeverHolds) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlSpeaker speaker(SdlSpeaker::Clock::now());
    speaker.change(1355, Instant{0});
    speaker.change(std::nullopt, 100ms);
    speaker.close();
    speaker.change(1355, 200ms);  // after closing: nothing, and no fault
    SUCCEED();
}

}  // namespace
}  // namespace orvanel::terminal
