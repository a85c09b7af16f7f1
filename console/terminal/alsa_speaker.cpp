// The speaker on ALSA. The device is opened ahead of the first tone and kept open and prepared
// through silences, so every tone starts on time. While something is to be heard the thread
// gives the device, every few milliseconds, the samples of the instants that have come, and goes
// on with silence for a moment, so a tune's rests keep the device running; then the device is
// stopped and the thread sleeps until the next tone, with no timeout: silence costs nothing. A
// device that cannot be opened or fails while playing leaves the speaker silent; it is tried again
// at a tone at most once a second.
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "console/terminal/signal_watch.h"
#include "console/terminal/sound_library.h"
#include "console/terminal/speaker.h"
#include "console/terminal/speaker_schedule.h"

namespace orvanel::terminal {

namespace {
constexpr unsigned wantedSampleRate = 48000;
// The device is asked for room well beyond what the speaker keeps in it (the latency and one
// step), in short periods.
constexpr unsigned wantedBufferMicroseconds = 80000;
constexpr unsigned wantedPeriodMicroseconds = 5000;
// While the device plays it is given, this often, the samples of the instants up to a moment
// ago: a change the program makes a little late for its instant is still heard from it. The
// latency leaves room for a thread that wakes late.
constexpr Instant renderStep = std::chrono::milliseconds(5);
constexpr Instant renderMargin = std::chrono::milliseconds(3);
// A device that could not be opened, or failed, is tried again at a tone at most this often.
constexpr Instant retryInterval = std::chrono::seconds(1);
// A device that has refused every sample for this long has stopped playing.
constexpr Instant longestStall = std::chrono::seconds(1);
constexpr double nanosecondsPerSecond = 1e9;

// The library, once the speaker's thread has loaded it: only then is a device open.
const SoundLibrary& alsa() {
    return *soundLibrary();
}

// The room, in aligned units, for the library's parameter records of that many bytes.
std::size_t roomFor(std::size_t bytes) {
    return (bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
}
}  // namespace

struct Speaker::Shared {
    Shared(Clock::time_point clockStart, std::string deviceName)
        : start(clockStart), device(std::move(deviceName)) {}

    Instant now() const { return std::chrono::duration_cast<Instant>(Clock::now() - start); }
    Clock::time_point timePointOf(Instant instant) const {
        return start + std::chrono::duration_cast<Clock::duration>(instant);
    }
    bool failedLately() const { return failedAt && now() - *failedAt < retryInterval; }

    const Clock::time_point start;
    const std::string device;

    // The schedule and the thread's state, shared with the program's thread.
    std::mutex mutex;
    std::condition_variable changed;
    SpeakerSchedule schedule{wantedSampleRate};
    bool streaming = false;        // the device is being given samples
    bool waitingForSound = false;  // the thread sleeps until something is to be heard
    std::optional<Instant> failedAt;
    bool closed = false;

    // The device, used only with `deviceMutex` held: by the thread, and by close().
    mutable std::mutex deviceMutex;
    snd_pcm_t* pcm = nullptr;
};

namespace {

// The speaker's own thread, and what only it uses: the stream's clock and its samples.
class SoundThread {
  public:
    explicit SoundThread(std::shared_ptr<Speaker::Shared> shared) : shared_(std::move(shared)) {}
    void run();

  private:
    enum class Written { played, restarted, lost };

    bool open();
    bool setUp(snd_pcm_t* pcm);
    void play(std::unique_lock<std::mutex>& lock);
    void restartStream();
    void render(Instant until);
    Written write();
    bool stopDevice();
    void fail(std::unique_lock<std::mutex>& lock);
    Instant instantOf(std::int64_t frames) const {
        return anchor_ + Instant(std::llround(static_cast<double>(frames) * nanosecondsPerSecond /
                                              static_cast<double>(rate_)));
    }

    std::shared_ptr<Speaker::Shared> shared_;
    unsigned rate_ = wantedSampleRate;
    unsigned channels_ = 1;
    std::size_t bufferFrames_ = 0;
    // Frame 0 of the stream holds the sound of instant `anchor_`; `rendered_` frames are made.
    Instant anchor_{0};
    std::int64_t rendered_ = 0;
    std::vector<std::int16_t> pending_;  // made, not yet taken by the device
    std::vector<std::int16_t> mono_;
    std::optional<Instant> refusedSince_;  // since when the device has taken no samples
};

void SoundThread::run() {
    open();  // ahead of the first tone
    std::unique_lock lock(shared_->mutex);
    for (;;) {
        shared_->waitingForSound = true;
        shared_->changed.wait(lock,
                              [&] { return shared_->closed || shared_->schedule.soundAhead(); });
        shared_->waitingForSound = false;
        if (shared_->closed) {
            return;  // close() has shut the device itself
        }
        bool ready = false;
        {
            std::lock_guard device(shared_->deviceMutex);
            ready = shared_->pcm != nullptr;
        }
        if (!ready) {
            if (shared_->failedLately()) {
                shared_->schedule.stop();
                continue;
            }
            lock.unlock();
            ready = open();
            lock.lock();
            if (!ready) {
                shared_->schedule.stop();
                continue;
            }
        }
        play(lock);
    }
}

// Opens and prepares the device without holding anything, since a sound system may be slow to
// answer; false when there is none to be had.
bool SoundThread::open() {
    snd_pcm_t* pcm = nullptr;
    bool opened =
        soundLibrary() != nullptr && alsa().pcmOpen(&pcm, shared_->device.c_str(),
                                                    SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) >= 0;
    bool ready = opened && setUp(pcm);
    std::scoped_lock both(shared_->deviceMutex, shared_->mutex);
    if (!ready || shared_->closed) {
        if (opened) {
            alsa().pcmClose(pcm);
        }
        if (!ready) {
            shared_->failedAt = shared_->now();
        }
        return false;
    }
    shared_->pcm = pcm;
    shared_->failedAt.reset();
    shared_->schedule.setSampleRate(static_cast<int>(rate_));
    return true;
}

bool SoundThread::setUp(snd_pcm_t* pcm) {
    std::vector<std::max_align_t> hardwareRoom(roomFor(alsa().hwParamsSizeof()));
    auto* hardware = reinterpret_cast<snd_pcm_hw_params_t*>(hardwareRoom.data());
    unsigned rate = wantedSampleRate;
    unsigned channels = 1;
    unsigned bufferTime = wantedBufferMicroseconds;
    unsigned periodTime = wantedPeriodMicroseconds;
    if (alsa().hwParamsAny(pcm, hardware) < 0 ||
        alsa().hwParamsSetAccess(pcm, hardware, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
        alsa().hwParamsSetFormat(pcm, hardware, SND_PCM_FORMAT_S16) < 0 ||
        alsa().hwParamsSetChannelsNear(pcm, hardware, &channels) < 0 ||
        alsa().hwParamsSetRateNear(pcm, hardware, &rate, nullptr) < 0 ||
        alsa().hwParamsSetBufferTimeNear(pcm, hardware, &bufferTime, nullptr) < 0 ||
        alsa().hwParamsSetPeriodTimeNear(pcm, hardware, &periodTime, nullptr) < 0 ||
        alsa().hwParams(pcm, hardware) < 0) {
        return false;
    }
    snd_pcm_uframes_t bufferFrames = 0;
    snd_pcm_uframes_t periodFrames = 0;
    if (alsa().pcmGetParams(pcm, &bufferFrames, &periodFrames) < 0 || rate == 0 || channels == 0) {
        return false;
    }
    // The device starts with the first samples it is given.
    std::vector<std::max_align_t> softwareRoom(roomFor(alsa().swParamsSizeof()));
    auto* software = reinterpret_cast<snd_pcm_sw_params_t*>(softwareRoom.data());
    if (alsa().swParamsCurrent(pcm, software) < 0 ||
        alsa().swParamsSetStartThreshold(pcm, software, 1) < 0 ||
        alsa().swParams(pcm, software) < 0 || alsa().pcmPrepare(pcm) < 0) {
        return false;
    }
    rate_ = rate;
    channels_ = channels;
    bufferFrames_ = bufferFrames;
    return true;
}

// Plays while something is to be heard, and through a short silence after it. Called and
// returning with the lock held.
void SoundThread::play(std::unique_lock<std::mutex>& lock) {
    shared_->streaming = true;
    restartStream();
    std::optional<Instant> quietFrom;
    for (;;) {
        if (shared_->closed) {
            return;
        }
        if (refusedSince_ && shared_->now() - *refusedSince_ > longestStall) {
            fail(lock);
            return;
        }
        render(shared_->now() - renderMargin);
        if (shared_->schedule.soundAhead()) {
            quietFrom.reset();
        } else if (!quietFrom) {
            quietFrom = instantOf(rendered_);
        }
        if (quietFrom && instantOf(rendered_) - *quietFrom >= quietBeforeStopping) {
            // What the device still holds is silence.
            shared_->streaming = false;
            shared_->schedule.stop();
            lock.unlock();
            bool stopped = stopDevice();
            lock.lock();
            if (!stopped && !shared_->closed) {
                fail(lock);
            }
            return;
        }
        lock.unlock();
        Written written = write();
        lock.lock();
        if (shared_->closed) {
            return;
        }
        if (written == Written::lost) {
            fail(lock);
            return;
        }
        if (written == Written::restarted) {
            restartStream();
            quietFrom.reset();
            continue;
        }
        shared_->changed.wait_until(lock, shared_->timePointOf(shared_->now() + renderStep),
                                    [&] { return shared_->closed; });
    }
}

// The stream begins anew, empty: its first frame sounds the instant one latency ago.
void SoundThread::restartStream() {
    refusedSince_.reset();
    anchor_ = shared_->now() - speakerLatency;
    rendered_ = 0;
    pending_.clear();
}

// Makes the samples of the instants up to `until`, as far as the device has room for them.
void SoundThread::render(Instant until) {
    auto due = static_cast<std::int64_t>(
        std::floor(static_cast<double>((until - anchor_).count()) * rate_ / nanosecondsPerSecond));
    std::int64_t room = static_cast<std::int64_t>(bufferFrames_) -
                        static_cast<std::int64_t>(pending_.size() / channels_);
    std::int64_t frames = std::min(due - rendered_, room);
    if (frames <= 0) {
        return;
    }
    mono_.resize(static_cast<std::size_t>(frames));
    shared_->schedule.render(mono_, instantOf(rendered_));
    for (std::int16_t sample : mono_) {
        pending_.insert(pending_.end(), channels_, sample);
    }
    rendered_ += frames;
}

// Gives the device what it has room for; the rest waits for the next step.
SoundThread::Written SoundThread::write() {
    std::lock_guard device(shared_->deviceMutex);
    if (shared_->pcm == nullptr) {
        return Written::lost;
    }
    while (!pending_.empty()) {
        auto frames = static_cast<snd_pcm_uframes_t>(pending_.size() / channels_);
        snd_pcm_sframes_t taken = alsa().pcmWritei(shared_->pcm, pending_.data(), frames);
        if (taken == -EAGAIN) {
            if (!refusedSince_) {
                refusedSince_ = shared_->now();
            }
            return Written::played;
        }
        if (taken == -EINTR) {
            continue;
        }
        if (taken == -EPIPE || taken == -ESTRPIPE) {
            // An underrun, or a machine that slept: the stream begins again.
            return alsa().pcmPrepare(shared_->pcm) < 0 ? Written::lost : Written::restarted;
        }
        if (taken < 0) {
            return Written::lost;  // the device is gone
        }
        pending_.erase(pending_.begin(),
                       pending_.begin() + static_cast<std::ptrdiff_t>(taken * channels_));
        refusedSince_.reset();
    }
    return Written::played;
}

bool SoundThread::stopDevice() {
    std::lock_guard device(shared_->deviceMutex);
    if (shared_->pcm == nullptr) {
        return true;  // closed meanwhile
    }
    alsa().pcmDrop(shared_->pcm);
    return alsa().pcmPrepare(shared_->pcm) >= 0;
}

// The device failed: closed, and the speaker silent until a tone a while later.
void SoundThread::fail(std::unique_lock<std::mutex>& lock) {
    shared_->streaming = false;
    shared_->schedule.stop();
    shared_->failedAt = shared_->now();
    lock.unlock();
    {
        std::lock_guard device(shared_->deviceMutex);
        if (shared_->pcm != nullptr) {
            alsa().pcmClose(shared_->pcm);
            shared_->pcm = nullptr;
        }
    }
    lock.lock();
}

}  // namespace

Speaker::Speaker(Clock::time_point start, std::string device)
    : shared_(std::make_shared<Shared>(start, std::move(device))) {
    // The thread keeps the shared state alive; it is never waited for, so a sound system that
    // hangs while opening holds up nothing. It and the sound system's threads leave every signal
    // to the program's own thread.
    SignalsKeptFromNewThreads keptFromThreads;
    std::thread([shared = shared_] { SoundThread(shared).run(); }).detach();
}

Speaker::~Speaker() {
    close();
}

void Speaker::change(std::optional<std::uint16_t> divisor, Instant from) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->closed) {
        return;
    }
    shared_->schedule.change(divisor, from);
    if (!shared_->schedule.soundAhead()) {
        if (!shared_->streaming) {
            shared_->schedule.stop();  // a stopped device has no silence to keep
        }
        return;
    }
    if (shared_->failedLately()) {
        shared_->schedule.stop();  // the device failed a moment ago: this tone is not heard
        return;
    }
    if (shared_->waitingForSound) {
        shared_->changed.notify_one();
    }
}

void Speaker::close() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->closed = true;
        shared_->schedule.stop();
        shared_->changed.notify_one();
    }
    std::lock_guard device(shared_->deviceMutex);
    if (shared_->pcm != nullptr) {
        alsa().pcmDrop(shared_->pcm);
        alsa().pcmClose(shared_->pcm);
        shared_->pcm = nullptr;
    }
}

bool Speaker::deviceOpen() const {
    std::lock_guard device(shared_->deviceMutex);
    return shared_->pcm != nullptr;
}

}  // namespace orvanel::terminal
