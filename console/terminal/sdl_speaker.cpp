#include "console/terminal/sdl_speaker.h"

#include <SDL2/SDL.h>

#include <condition_variable>
#include <mutex>
#include <span>
#include <thread>

#include "console/terminal/signal_watch.h"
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
// A device that opens this much later than a tone that woke it still gives the tone whole.
constexpr Instant longestCatchUp = std::chrono::milliseconds(50);
// Silence this long, with nothing scheduled, closes the device until the next sound.
constexpr Instant idleBeforeClosing = std::chrono::seconds(1);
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
            anchor = anchored ? expected : openingStart(expected);
            samplesRendered = 0;
            anchored = true;
            first = expected;
        }
        schedule.render(samples, first);
        samplesRendered += static_cast<std::int64_t>(samples.size());
        noteQuiet(first);
    }

    // A device opened for a tone that was due a moment ago, while it was opening, begins with
    // that tone whole; the stream is set back on the clock in the next silence.
    Instant openingStart(Instant expected) const {
        auto due = schedule.nextChange();
        if (due && *due < expected && expected - *due < longestCatchUp) {
            return *due;
        }
        return expected;
    }

    // Counts how long the stream has had nothing to sound, and asks for the device to be closed
    // once that is long enough. The callback cannot close its own device.
    void noteQuiet(Instant at) {
        if (schedule.soundAhead()) {
            quietSince.reset();
            return;
        }
        if (!quietSince) {
            quietSince = at;
        } else if (at - *quietSince >= idleBeforeClosing && !closeWanted) {
            closeWanted = true;
            changed.notify_one();
        }
    }

    bool deviceWanted() const {
        return device == 0 && !failed && (!triedOnce || schedule.soundAhead());
    }

    const Clock::time_point start;
    std::mutex mutex;
    std::condition_variable changed;
    SpeakerSchedule schedule{wantedSampleRate};
    int sampleRate = wantedSampleRate;
    Instant lead{0};
    bool anchored = false;
    Instant anchor{0};
    std::int64_t samplesRendered = 0;
    std::optional<Instant> quietSince;
    SDL_AudioDeviceID device = 0;
    bool triedOnce = false;  // the first opening is tried at once, to have the device ready
    bool failed = false;     // no sound system or no device: silent for good
    bool closeWanted = false;
    bool closed = false;
};

namespace {

void audioCallback(void* userData, Uint8* stream, int length) {
    auto* shared = static_cast<SdlSpeaker::Shared*>(userData);
    shared->fill({reinterpret_cast<std::int16_t*>(stream),
                  static_cast<std::size_t>(length) / sizeof(std::int16_t)});
}

// Starts the audio subsystem and opens the device; 0 when there is none.
SDL_AudioDeviceID openDevice(SdlSpeaker::Shared& shared, SDL_AudioSpec& got) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = wantedSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = bufferSamples;
    wanted.callback = audioCallback;
    wanted.userdata = &shared;
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        // The subsystem's probing threads (ALSA's hot-plug watch) would go on waking for nothing.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}

void shutDevice(SDL_AudioDeviceID device) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The speaker's own thread: opens the device when there is something to hear and closes it
// when there has been nothing for a while. SDL is never called with the mutex held, since the
// device's callback takes it.
void keepDevice(const std::shared_ptr<SdlSpeaker::Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] {
            return shared->closed || shared->deviceWanted() ||
                   (shared->device != 0 && shared->closeWanted);
        });
        if (shared->closed) {
            return;  // close() has shut the device itself
        }
        if (shared->device != 0) {
            SDL_AudioDeviceID device = shared->device;
            shared->device = 0;
            shared->closeWanted = false;
            shared->anchored = false;
            shared->quietSince.reset();
            lock.unlock();
            shutDevice(device);
            lock.lock();
            continue;
        }
        shared->triedOnce = true;
        lock.unlock();
        SDL_AudioSpec got{};
        SDL_AudioDeviceID device = openDevice(*shared, got);
        lock.lock();
        if (device == 0) {
            shared->failed = true;
            return;
        }
        if (shared->closed) {
            lock.unlock();
            shutDevice(device);
            return;
        }
        shared->sampleRate = got.freq;
        shared->schedule.setSampleRate(got.freq);
        shared->lead = Instant(got.samples * 1'000'000'000LL / got.freq) + safetyMargin;
        shared->device = device;
        shared->closeWanted = false;
        lock.unlock();
        SDL_PauseAudioDevice(device, 0);
        lock.lock();
    }
}

}  // namespace

SdlSpeaker::SdlSpeaker(Clock::time_point start) : shared_(std::make_shared<Shared>(start)) {
    // The thread keeps the shared state alive; it is never waited for, so a sound system that
    // hangs while opening holds up nothing. It and SDL's threads leave every signal to the
    // program's own thread.
    SignalsKeptFromNewThreads keptFromThreads;
    std::thread([shared = shared_] { keepDevice(shared); }).detach();
}

SdlSpeaker::~SdlSpeaker() {
    close();
}

void SdlSpeaker::change(std::optional<std::uint16_t> divisor, Instant from) {
    std::lock_guard lock(shared_->mutex);
    shared_->schedule.change(divisor, from);
    if (!shared_->schedule.soundAhead()) {
        if (shared_->device == 0) {
            shared_->schedule.stop();  // a closed device has no silence to keep
        }
        return;
    }
    shared_->quietSince.reset();
    shared_->closeWanted = false;
    if (shared_->device == 0) {
        shared_->changed.notify_one();
    }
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
        shared_->changed.notify_one();
    }
    if (device != 0) {
        SDL_CloseAudioDevice(device);
    }
}

bool SdlSpeaker::deviceOpen() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->device != 0;
}

}  // namespace orvanel::terminal
