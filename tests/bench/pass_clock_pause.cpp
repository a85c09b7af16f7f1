// Prints what the counting loops cost: the CPU time of a program sitting in a long pause on the
// real clock, and the time of a pass check when no key event is due. Built, not run as a test.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "console/key_input.h"
#include "console/machine.h"
#include "console/pass_clock.h"
#include "console/pass_length.h"
#include "console/run_error.h"
#include "console/tone_output.h"

namespace {

using Clock = std::chrono::steady_clock;

// A machine with the real monotonic clock and nothing else: no keys ever arrive, so every wait
// sleeps to its deadline.
class ClockOnlyMachine : public orvanel::Machine {
  public:
    void attachDisplay(const orvanel::DisplayState&) override {}
    bool isMonochrome() override { return true; }
    std::optional<orvanel::KeyPress> takeKey() override { return std::nullopt; }
    void soundSquareWave(std::uint16_t, orvanel::Instant) override {}
    void silenceSpeaker(orvanel::Instant) override {}
    orvanel::TimeOfDay timeOfDay() override { return {}; }
    orvanel::Instant now() override { return Clock::now() - start_; }
    void waitUntil(orvanel::Instant deadline) override {
        std::this_thread::sleep_until(start_ + deadline);
    }
    bool flushToDisk(const std::string&) override { return true; }
    bool programExists(std::string_view) override { return false; }
    [[noreturn]] void startProgram(std::string_view) override { std::abort(); }
    [[noreturn]] void endProgram(int, std::string_view) override { std::abort(); }

  private:
    Clock::time_point start_ = Clock::now();
};

constexpr std::chrono::seconds pauseLength{10};
constexpr long idleChecks = 10'000'000;

}  // namespace

int main() {
    ClockOnlyMachine machine;
    orvanel::ErrorState errors;
    orvanel::ToneOutput tones(machine);
    orvanel::KeyInput keys(machine, errors, tones);
    orvanel::PassClock clock(machine, keys);

    long passes = pauseLength / orvanel::passLength;
    std::clock_t cpuBefore = std::clock();
    auto wallBefore = Clock::now();
    clock.countPasses(passes);
    double cpuSeconds = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    double wallSeconds = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    std::printf("pause of %ld passes: %.3f s on the clock, %.4f s of CPU (%.3f %% of one core)\n",
                passes, wallSeconds, cpuSeconds, 100.0 * cpuSeconds / wallSeconds);

    auto checksBefore = Clock::now();
    long delivered = 0;
    for (long i = 0; i < idleChecks; ++i) {
        delivered += keys.dispatchPending().has_value();
    }
    double checkNanoseconds =
        std::chrono::duration<double, std::nano>(Clock::now() - checksBefore).count() / idleChecks;
    std::printf("pass check with nothing due: %.2f ns (%ld delivered)\n", checkNanoseconds,
                delivered);
    return 0;
}
