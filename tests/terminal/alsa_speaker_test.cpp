// The speaker on ALSA, played into ALSA's file device (which writes every sample to a file and
// sounds none) and read back; and devices that fail at opening and at writing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "console/terminal/sound_library.h"
#include "console/terminal/speaker.h"
#include "tests/support/scratch_folder.h"
#include "tests/terminal/tone_analysis.h"

namespace orvanel::terminal {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
constexpr int rate = 48000;
constexpr Instant playUnit{1'716'399};  // 2048 / 1193180 s
constexpr double unitSeconds = 2048 / 1193180.0;
constexpr double sampleSeconds = 1.0 / rate;
constexpr double latencySeconds = std::chrono::duration<double>(speakerLatency).count();
constexpr std::uint16_t divisor880 = 1193180 / 880;
constexpr std::uint16_t divisor523 = 1193180 / 523;

std::string fileDevice(const fs::path& path) {
    return "file:'" + path.string() + "',raw";
}

template <typename Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!condition() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

// A speaker with its clock starting now, on the given device.
struct ClockedSpeaker {
    explicit ClockedSpeaker(const std::string& device) : speaker(start, device) {}
    Instant now() const {
        return std::chrono::duration_cast<Instant>(Speaker::Clock::now() - start);
    }
    void tone(std::uint16_t divisor, Instant from, int units) {
        speaker.change(divisor, from);
        speaker.change(std::nullopt, from + units * playUnit);
    }
    Speaker::Clock::time_point start = Speaker::Clock::now();
    Speaker speaker;
};

// What the process writes on stderr while one lives.
class StderrKept {
  public:
    explicit StderrKept(const fs::path& path) : path_(path) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~StderrKept() { restore(); }
    StderrKept(const StderrKept&) = delete;
    StderrKept& operator=(const StderrKept&) = delete;

    std::string text() {
        restore();
        std::ifstream file(path_);
        return {std::istreambuf_iterator<char>(file), {}};
    }

  private:
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }
    fs::path path_;
    int saved_ = -1;
};

TEST(AlsaSpeaker, SoundsEachToneAtItsFrequencyFromItsInstantForItsLength) {
    ScratchFolder folder;
    const fs::path stream = folder.path() / "stream.raw";
    {
        ClockedSpeaker clocked(fileDevice(stream));
        ASSERT_TRUE(waitFor([&] { return clocked.speaker.deviceOpen(); }, 2000ms))
            << "the device is opened ahead of the first tone";
        Instant from = clocked.now() + 100ms;
        clocked.tone(divisor880, from, 200);
        clocked.tone(divisor523, from + 400ms, 1);  // the shortest tone there is
        clocked.tone(divisor880, from + 500ms, 100);
        std::this_thread::sleep_for(900ms);
        clocked.speaker.close();
    }
    auto tones = soundedTones(samplesOf(stream), rate);
    ASSERT_EQ(tones.size(), 3u) << "silence is silent";
    EXPECT_NEAR(tones[0].frequencyHz, 1193180.0 / divisor880, 880 * 0.01);
    EXPECT_NEAR(tones[2].frequencyHz, 1193180.0 / divisor880, 880 * 0.01);
    EXPECT_NEAR(tones[0].lengthSeconds, 200 * unitSeconds, 1.5 * sampleSeconds);
    EXPECT_NEAR(tones[1].lengthSeconds, unitSeconds, 1.5 * sampleSeconds);
    EXPECT_NEAR(tones[2].lengthSeconds, 100 * unitSeconds, 1.5 * sampleSeconds);
    EXPECT_NEAR(tones[1].startSeconds - tones[0].startSeconds, 0.400, 1.5 * sampleSeconds);
    EXPECT_NEAR(tones[2].startSeconds - tones[0].startSeconds, 0.500, 1.5 * sampleSeconds);
    // The stream began when the first tone was given, one latency before that instant; the
    // speaker's thread takes a moment to wake for it (how long, terminal_figures tells), which
    // shortens the stream's silence ahead of the tone, not the wait before it is heard.
    // Under load the wake may come late; only a stream that began after the tone's instant
    // itself (two latencies late) would mean the tone was not taken up ahead of its time.
    double expectedStart = 0.100 + latencySeconds;
    EXPECT_LE(tones[0].startSeconds, expectedStart + sampleSeconds);
    EXPECT_GE(tones[0].startSeconds, expectedStart - 2 * latencySeconds);
}

// Through a long silence the device is stopped, not fed silent samples, and kept open and
// ready: the next tone, given for the instant it is given, sounds whole, one latency after its
// instant. In the file the two streams meet: the first one's end, a moment of silence past its
// tone, and the second one's latency ahead of its tone.
TEST(AlsaSpeaker, StopsTheDeviceThroughASilenceAndTheNextToneStartsOnTime) {
    ScratchFolder folder;
    const fs::path stream = folder.path() / "stream.raw";
    {
        ClockedSpeaker clocked(fileDevice(stream));
        ASSERT_TRUE(waitFor([&] { return clocked.speaker.deviceOpen(); }, 2000ms));
        clocked.tone(divisor523, clocked.now(), 30);
        std::this_thread::sleep_for(quietBeforeStopping + 700ms);
        EXPECT_TRUE(clocked.speaker.deviceOpen()) << "kept open through the silence";
        clocked.tone(divisor880, clocked.now(), 288);
        std::this_thread::sleep_for(700ms);
        clocked.speaker.close();
    }
    auto tones = soundedTones(samplesOf(stream), rate);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_NEAR(tones[1].frequencyHz, 1193180.0 / divisor880, 880 * 0.01);
    EXPECT_NEAR(tones[1].lengthSeconds, 288 * unitSeconds, 1.5 * sampleSeconds);
    double gap = tones[1].startSeconds - (tones[0].startSeconds + tones[0].lengthSeconds);
    double quietSeconds = std::chrono::duration<double>(quietBeforeStopping).count();
    // A thread that wakes late under load takes up to a latency off the restart's padding
    // and adds a few milliseconds here and there, never a whole silence.
    EXPECT_GE(gap, quietSeconds);
    EXPECT_LE(gap, quietSeconds + latencySeconds + 0.100)
        << "silent samples were given through the whole silence";
}

struct FailingDevice {
    const char* name;
    std::string (*device)(const fs::path& folder);
    friend void PrintTo(const FailingDevice& failing, std::ostream* out) { *out << failing.name; }
};

class FailingSpeaker : public ::testing::TestWithParam<FailingDevice> {};

// The program goes on as if the speaker sounded; the sound library prints nothing.
TEST_P(FailingSpeaker, IsSilentAndQuietAndClosesTheDevice) {
    ScratchFolder folder;
    StderrKept kept(folder.path() / "stderr.txt");
    {
        ClockedSpeaker clocked(GetParam().device(folder.path()));
        std::this_thread::sleep_for(100ms);
        clocked.tone(divisor880, clocked.now(), 288);
        EXPECT_TRUE(waitFor([&] { return !clocked.speaker.deviceOpen(); }, 2000ms));
        clocked.tone(divisor880, clocked.now(), 288);
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(clocked.speaker.deviceOpen());
        clocked.speaker.close();
    }
    EXPECT_EQ(kept.text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Devices, FailingSpeaker,
    ::testing::Values(
        FailingDevice{"UnknownAtOpening", [](const fs::path&) { return std::string("orvanel"); }},
        FailingDevice{"FullAtWriting", [](const fs::path&) { return fileDevice("/dev/full"); }},
        FailingDevice{
            "UnwritableAtWriting",
            [](const fs::path& folder) { return fileDevice(folder / "missing" / "stream.raw"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A device that failed while playing (here: its file's folder missing) is tried again at a tone
// a second later, not sooner, and then plays that tone whole.
TEST(AlsaSpeaker, ADeviceThatFailedIsTriedAgainAtMostOnceASecond) {
    ScratchFolder folder;
    const fs::path missing = folder.path() / "missing";
    const fs::path stream = missing / "stream.raw";
    StderrKept kept(folder.path() / "stderr.txt");
    {
        ClockedSpeaker clocked(fileDevice(stream));
        ASSERT_TRUE(waitFor([&] { return clocked.speaker.deviceOpen(); }, 2000ms));
        clocked.tone(divisor523, clocked.now(), 288);
        ASSERT_TRUE(waitFor([&] { return !clocked.speaker.deviceOpen(); }, 2000ms))
            << "closed when it failed";
        auto failed = std::chrono::steady_clock::now();
        fs::create_directory(missing);
        clocked.tone(divisor523, clocked.now(), 288);
        EXPECT_FALSE(waitFor([&] { return clocked.speaker.deviceOpen(); }, 300ms))
            << "tried again within the second";
        std::this_thread::sleep_until(failed + 1100ms);
        clocked.tone(divisor880, clocked.now(), 288);
        EXPECT_TRUE(waitFor([&] { return clocked.speaker.deviceOpen(); }, 2000ms));
        std::this_thread::sleep_for(700ms);
        clocked.speaker.close();
    }
    auto tones = soundedTones(samplesOf(stream), rate);
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(tones[0].frequencyHz, 1193180.0 / divisor880, 880 * 0.01);
    EXPECT_NEAR(tones[0].lengthSeconds, 288 * unitSeconds, 1.5 * sampleSeconds);
    EXPECT_EQ(kept.text(), "");
}

// The library is loaded only when the speaker opens a device: a machine without it, or with a
// file of that name that is not it, has a silent speaker and no fault; the real one gives every
// call the speaker makes.
TEST(SoundLibrary, IsFoundWholeOrNotAtAll) {
    EXPECT_FALSE(loadSoundLibrary("libasound-not-installed.so.2").has_value());
    EXPECT_FALSE(loadSoundLibrary("libm.so.6").has_value()) << "a library without ALSA's calls";
    const SoundLibrary* alsa = soundLibrary();
    ASSERT_NE(alsa, nullptr);
    EXPECT_EQ(alsa, soundLibrary()) << "loaded once";
    EXPECT_GT(alsa->hwParamsSizeof(), 0u);
    snd_pcm_t* pcm = nullptr;
    EXPECT_LT(alsa->pcmOpen(&pcm, "no-such-device", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK), 0);
}

}  // namespace
}  // namespace orvanel::terminal
