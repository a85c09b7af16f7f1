#include "console/terminal/sdl_speaker.h"

#include <SDL2/SDL.h>

#include <mutex>
#include <span>
#include <thread>

#include "console/terminal/speaker_schedule.h"

namespace orvanel::terminal {

namespace {
constexpr int wantedSampleRate = 48000;
constexpr Uint16 bufferSamples = 512;
// Samples are rendered for instants a little in the past, so that a change made at its own
// instant is never later than the samples it belongs to; the delay is the same for every tone.
constexpr Instant safetyMargin = std::chrono::milliseconds(10);
// A device does not keep exactly to the machine's clock; while the speaker is silent the stream
// is set back on the clock whenever it is off by more than this, which nobody hears.
constexpr Instant driftLimit = std::chrono::microseconds(500);
// A callback this far off the expected instant (a stall, an underrun) sets the stream anew at once.
constexpr Instant resyncLimit = std::chrono::milliseconds(60);
}  // namespace

struct SdlSpeaker::Shared {
    explicit Shared(Clock::time_point clockStart) : start(clockStart) {}

    Instant now() const { return std::chrono::duration_cast<Instant>(Clock::now() - start); }

    void fill(std::span<std::int16_t> samples) {
        std::lock_guard lock(mutex);
        Instant expected = now() - lead;
        Instant first = anchor + Instant(samplesRendered * 1'000'000'000LL / sampleRate);
        Instant error = first > expected ? first - expected : expected - first;
        if (!anchored || error > resyncLimit || (error > driftLimit && schedule.silent())) {
            anchor = expected;
            samplesRendered = 0;
            anchored = true;
            first = expected;
        }
        schedule.render(samples, first);
        samplesRendered += static_cast<std::int64_t>(samples.size());
    }

    const Clock::time_point start;
    std::mutex mutex;
    SpeakerSchedule schedule{wantedSampleRate};
    int sampleRate = wantedSampleRate;
    Instant lead{0};
    bool anchored = false;
    Instant anchor{0};
    std::int64_t samplesRendered = 0;
    SDL_AudioDeviceID device = 0;
    bool closed = false;
};

namespace {

void audioCallback(void* userData, Uint8* stream, int length) {
    auto* shared = static_cast<SdlSpeaker::Shared*>(userData);
    shared->fill({reinterpret_cast<std::int16_t*>(stream),
                  static_cast<std::size_t>(length) / sizeof(std::int16_t)});
}

void openDevice(const std::shared_ptr<SdlSpeaker::Shared>& shared) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;  // no sound system: the speaker stays silent
    }
    SDL_AudioSpec wanted{};
    wanted.freq = wantedSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = bufferSamples;
    wanted.callback = audioCallback;
    wanted.userdata = shared.get();
    SDL_AudioSpec got{};
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        return;
    }
    bool kept = false;
    {
        std::lock_guard lock(shared->mutex);
        if (!shared->closed) {
            shared->sampleRate = got.freq;
            shared->schedule.setSampleRate(got.freq);
            shared->lead = Instant(got.samples * 1'000'000'000LL / got.freq) + safetyMargin;
            shared->device = device;
            kept = true;
        }
    }
    if (kept) {
        SDL_PauseAudioDevice(device, 0);
    } else {
        SDL_CloseAudioDevice(device);
    }
}

}  // namespace

SdlSpeaker::SdlSpeaker(Clock::time_point start) : shared_(std::make_shared<Shared>(start)) {
    // The thread keeps the shared state alive; it is never waited for, so a sound system that
    // hangs while opening holds up nothing.
    std::thread([shared = shared_] { openDevice(shared); }).detach();
}

SdlSpeaker::~SdlSpeaker() {
    close();
}

void SdlSpeaker::change(std::optional<std::uint16_t> divisor, Instant from) {
    std::lock_guard lock(shared_->mutex);
    shared_->schedule.change(divisor, from);
}

void SdlSpeaker::close() {
    SDL_AudioDeviceID device = 0;
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->closed) {
            return;
        }
        shared_->closed = true;
        shared_->schedule.stop();
        device = shared_->device;
        shared_->device = 0;
    }
    if (device != 0) {
        SDL_CloseAudioDevice(device);
    }
}

}  // namespace orvanel::terminal
