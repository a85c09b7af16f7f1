// Prints what the terminal machine costs, on a pseudo-terminal of its own: bytes sent for screen
// changes, CPU time of a long counting pause, the delay from a trapped arrow key written to the
// terminal to its handler, and the speaker's timing over the fanfare and of the first tone after a
// silence (ALSA's file device). Built, not run as a test: `terminal_figures` runs every part,
// `terminal_figures bytes` one.
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/key_input.h"
#include "console/pass_clock.h"
#include "console/pass_length.h"
#include "console/play_units.h"
#include "console/terminal/speaker.h"
#include "console/terminal/terminal_machine.h"
#include "console/text_screen.h"
#include "console/tone_output.h"
#include "tests/terminal/tone_analysis.h"

namespace {

using namespace std::chrono_literals;
using orvanel::DisplayState;
using orvanel::Instant;
using orvanel::terminal::TerminalConnection;
using orvanel::terminal::TerminalMachine;

constexpr int sampleRate = 48000;  // what the speaker asks of ALSA's file device

double milliseconds(Instant span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

constexpr const char* fanfare =
    "t230l4o1mncmsc9c9c9mnfo2mncmsc9c9c9mnft115o3mncmsc9c9c9mnfa3o4f1t32n0";

// A pseudo-terminal whose output is read all the time (a full screen is more than its buffer).
// Given a background, it answers the terminal machine's question for it as a terminal would.
struct Pty {
    explicit Pty(const char* background = nullptr) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
            std::perror("openpty");
            std::exit(1);
        }
        reader = std::thread([this, background] {
            char buffer[8192];
            pollfd watched{master, POLLIN, 0};
            bool answered = background == nullptr;
            while (!stopping) {
                if (poll(&watched, 1, 20) > 0) {
                    ssize_t count = read(master, buffer, sizeof buffer);
                    if (count <= 0) {
                        return;
                    }
                    if (std::getenv("ORVANEL_FIGURES_DETAIL") != nullptr) {
                        std::string shown;
                        for (char c : std::string_view(buffer, static_cast<std::size_t>(count))) {
                            auto code = static_cast<unsigned char>(c);
                            shown += code == 0x1b                 ? std::string("\\e")
                                     : code < 0x20 || code > 0x7e ? "<" + std::to_string(code) + ">"
                                                                  : std::string(1, c);
                        }
                        std::printf("  sent %zd: %s\n", count, shown.c_str());
                    }
                    received += static_cast<std::size_t>(count);
                    if (!answered && std::string_view(buffer, static_cast<std::size_t>(count))
                                             .find("\x1b]11;?") != std::string_view::npos) {
                        std::string answer =
                            std::string("\x1b]11;rgb:") + background + "\x1b\\\x1b[?62c";
                        [[maybe_unused]] auto sent = write(master, answer.data(), answer.size());
                        answered = true;
                    }
                }
            }
        });
    }
    ~Pty() {
        stopping = true;
        reader.join();
        close(master);
        close(slave);
    }
    // The bytes the terminal has been sent since the last call, once it has gone quiet.
    std::size_t drain() {
        std::size_t seen = received;
        do {
            seen = received;
            std::this_thread::sleep_for(50ms);
        } while (received != seen);
        std::size_t count = received - counted;
        counted = received;
        return count;
    }
    TerminalConnection connection(bool sound) const {
        return TerminalConnection{slave, slave, STDERR_FILENO, nullptr, sound};
    }
    int master = -1;
    int slave = -1;
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> received{0};
    std::size_t counted = 0;
    std::thread reader;
};

void fill(DisplayState& display, std::uint8_t character, std::uint8_t attribute) {
    for (std::size_t offset = 0; offset < display.cells.size(); offset += 2) {
        display.cells[offset] = character;
        display.cells[offset + 1] = attribute;
    }
}

void bytesSent() {
    Pty pty;
    TerminalMachine machine(pty.connection(false));
    DisplayState display;
    fill(display, ' ', 7);
    machine.attachDisplay(display);
    machine.bringDisplayUpToDate();
    std::size_t first = pty.drain();
    machine.bringDisplayUpToDate();
    std::size_t unchanged = pty.drain();
    display.cells[orvanel::cellOffset(5, 10) + 1] = 15;
    display.cells[orvanel::cellOffset(20, 60) + 1] = 240;
    machine.bringDisplayUpToDate();
    std::size_t twoAttributes = pty.drain();
    std::mt19937 random(7);
    const std::uint8_t attributes[] = {0, 1, 7, 15, 24, 42, 141, 240};
    for (std::size_t offset = 0; offset < display.cells.size(); offset += 2) {
        display.cells[offset] = static_cast<std::uint8_t>(random() % 256);
        display.cells[offset + 1] = attributes[random() % std::size(attributes)];
    }
    machine.bringDisplayUpToDate();
    std::size_t fullChange = pty.drain();
    std::printf(
        "bytes: first screen %zu, unchanged screen %zu (goal 0), two changed attributes "
        "%zu (goal <= 60), all 2000 cells changed %zu (goal <= 40960)\n",
        first, unchanged, twoAttributes, fullChange);
}

// Bytes of a marker step on a board of shaded cells: the marker's cell turns bright, the one it
// left normal (its trail); and of each toggle of the blinking entrance arrow.
void stepBytes(const char* background, const char* what) {
    constexpr std::uint8_t shade = 178;
    constexpr std::uint8_t passage = 6;
    constexpr std::uint8_t trail = 7;
    constexpr std::uint8_t marker = 42;
    constexpr std::uint8_t downArrow = 25;
    constexpr int steps = 20;
    Pty pty(background);
    TerminalMachine machine(pty.connection(false));
    DisplayState display;
    fill(display, shade, passage);
    auto attributeAt = [&](int row, int column) -> std::uint8_t& {
        return display.cells[static_cast<std::size_t>(orvanel::cellOffset(row, column) + 1)];
    };
    attributeAt(2, 40) = marker;
    machine.attachDisplay(display);
    machine.bringDisplayUpToDate();
    pty.drain();
    std::size_t vertical = 0;
    for (int row = 2; row < 2 + steps; ++row) {
        attributeAt(row, 40) = trail;
        attributeAt(row + 1, 40) = marker;
        machine.bringDisplayUpToDate();
        vertical += pty.drain();
    }
    std::size_t horizontal = 0;
    for (int column = 40; column < 40 + steps; ++column) {
        attributeAt(2 + steps, column) = trail;
        attributeAt(2 + steps, column + 1) = marker;
        machine.bringDisplayUpToDate();
        horizontal += pty.drain();
    }
    display.cells[static_cast<std::size_t>(orvanel::cellOffset(1, 2))] = downArrow;
    attributeAt(1, 2) = orvanel::attribute::brightBlinkingMagenta;
    machine.bringDisplayUpToDate();
    pty.drain();
    constexpr auto blinking = 3s;
    constexpr double togglesPerSecond = 1000.0 / 320.0;
    machine.waitUntil(machine.now() + blinking);
    std::size_t toggled = pty.drain();
    double toggles = std::chrono::duration<double>(blinking).count() * togglesPerSecond;
    std::printf(
        "bytes per marker step, %s: vertical %.1f (goal <= 40), horizontal %.1f (goal <= 32), "
        "entrance arrow toggle %.1f (goal <= 20)\n",
        what, static_cast<double>(vertical) / steps, static_cast<double>(horizontal) / steps,
        static_cast<double>(toggled) / toggles);
}

void stepBytesOnEachBackground() {
    stepBytes("1e1e/1e1e/1e1e", "terminal says its background is dark");
    stepBytes("ffff/ffff/ffff", "terminal says its background is light");
    stepBytes(nullptr, "terminal does not say");
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void pauseCost() {
    Pty pty;
    TerminalMachine machine(pty.connection(true));
    orvanel::Console console(machine);
    DisplayState display;
    fill(display, ' ', 7);
    machine.attachDisplay(display);
    pty.drain();
    constexpr auto pause = 10s;
    long passes = pause / orvanel::passLength;
    double cpuBefore = cpuSeconds();
    auto wallBefore = std::chrono::steady_clock::now();
    console.clock.countPasses(passes);
    double cpu = cpuSeconds() - cpuBefore;
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    std::printf(
        "pause of %ld passes on the terminal machine (speaker open): %.3f s, CPU %.4f s "
        "= %.3f %% of one core (goal < 1 %%)\n",
        passes, wall, cpu, 100.0 * cpu / wall);
}

void keyLatency() {
    Pty pty;
    TerminalMachine machine(pty.connection(false));
    orvanel::Console console(machine);
    DisplayState display;
    fill(display, ' ', 7);
    machine.attachDisplay(display);
    constexpr int presses = 300;
    std::vector<Instant> written(presses);
    std::vector<Instant> handled;
    handled.reserve(presses);
    console.keys.setKeyHandler(orvanel::trapKey::up, [&] {
        handled.push_back(machine.now());
        return orvanel::resumeInterrupted;
    });
    console.keys.trapOn(orvanel::trapKey::up);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        std::mt19937 random(3);
        for (int press = 0; press < presses; ++press) {
            std::this_thread::sleep_for(std::chrono::microseconds(5000 + random() % 10000));
            written[static_cast<std::size_t>(press)] = machine.now();
            [[maybe_unused]] auto sent = write(pty.master, "\x1b[A", 3);
        }
        done = true;
    });
    while (!done || handled.size() < presses) {
        console.clock.countPasses(static_cast<long>(100ms / orvanel::passLength));
        if (done && handled.size() < presses) {
            console.clock.countPasses(static_cast<long>(200ms / orvanel::passLength));
            break;
        }
    }
    writer.join();
    if (handled.size() != presses) {
        std::printf("trapped key latency: %zu of %d presses handled\n", handled.size(), presses);
        return;
    }
    std::vector<double> delays;
    for (int press = 0; press < presses; ++press) {
        auto index = static_cast<std::size_t>(press);
        delays.push_back(
            std::chrono::duration<double, std::milli>(handled[index] - written[index]).count());
    }
    std::sort(delays.begin(), delays.end());
    std::printf(
        "trapped arrow key, written to the terminal to handler running: median %.3f ms, "
        "99th percentile %.3f ms (goals 2 ms, 5 ms)\n",
        delays[delays.size() / 2], delays[delays.size() * 99 / 100]);
}

// Forwards to the terminal machine and notes the speaker's schedule.
class ScheduleNotingMachine : public TerminalMachine {
  public:
    using TerminalMachine::TerminalMachine;
    void soundSquareWave(std::uint16_t divisor, Instant from) override {
        starts.push_back(from);
        TerminalMachine::soundSquareWave(divisor, from);
    }
    std::vector<Instant> starts;
};

// The fanfare through the whole terminal machine, its sound device ALSA's file device (set up
// through ALSA_CONFIG_PATH), which writes every sample to a file: the heard starts against the
// scheduled ones.
void fanfareTiming(const std::filesystem::path& folder) {
    const auto stream = folder / "fanfare.raw";
    const auto config = folder / "sound.conf";
    std::ofstream(config) << "pcm.default { type file slave.pcm { type null } file \""
                          << stream.string() << "\" }\n";
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    std::vector<Instant> scheduled;
    {
        Pty pty;
        ScheduleNotingMachine machine(pty.connection(true));
        orvanel::ToneOutput tones(machine);
        machine.waitUntil(machine.now() + 300ms);  // the device opens on its own thread
        tones.play(fanfare);
        machine.waitUntil(machine.now() + 3s);
        scheduled = machine.starts;
    }
    unsetenv("ALSA_CONFIG_PATH");
    auto tones = orvanel::terminal::soundedTones(orvanel::terminal::samplesOf(stream), sampleRate);
    if (tones.size() != scheduled.size() || tones.empty()) {
        std::printf("fanfare: %zu tones heard, %zu scheduled (no file device?)\n", tones.size(),
                    scheduled.size());
        return;
    }
    // The heard starts are fitted to the planned ones by a straight line (a device keeps to a
    // clock of its own); what is left over is the speaker's own error.
    std::vector<double> heard;
    std::vector<double> planned;
    for (std::size_t index = 0; index < tones.size(); ++index) {
        heard.push_back(tones[index].startSeconds - tones[0].startSeconds);
        planned.push_back(std::chrono::duration<double>(scheduled[index] - scheduled[0]).count());
    }
    double meanHeard = 0;
    double meanPlanned = 0;
    for (std::size_t index = 0; index < heard.size(); ++index) {
        meanHeard += heard[index] / static_cast<double>(heard.size());
        meanPlanned += planned[index] / static_cast<double>(heard.size());
    }
    double covariance = 0;
    double variance = 0;
    for (std::size_t index = 0; index < heard.size(); ++index) {
        covariance += (planned[index] - meanPlanned) * (heard[index] - meanHeard);
        variance += (planned[index] - meanPlanned) * (planned[index] - meanPlanned);
    }
    double pace = covariance / variance;
    double worst = 0;
    for (std::size_t index = 0; index < heard.size(); ++index) {
        double fitted = meanHeard + pace * (planned[index] - meanPlanned);
        worst = std::max(worst, std::abs(heard[index] - fitted));
        if (std::getenv("ORVANEL_FIGURES_DETAIL") != nullptr) {
            std::printf("  tone %zu heard %.4f planned %.4f length %.4f\n", index, heard[index],
                        planned[index], tones[index].lengthSeconds);
        }
    }
    std::printf(
        "fanfare, %zu tones: worst start error against the schedule %.3f ms after the fixed "
        "latency of %.0f ms (goal within one play unit, %.3f ms); the device's pace %.4f of the "
        "clock\n",
        tones.size(), worst * 1000, milliseconds(orvanel::terminal::speakerLatency),
        milliseconds(orvanel::playUnits(1)), pace);
}

// Tones each given for the instant they are given, after a silence long enough for the device
// to be stopped. Each stream reaches the file when the device is stopped, so the file's length
// after each tone tells where the next stream begins. A tone is heard one latency after its
// instant as long as the thread takes it up within that latency: the stream then begins with
// the rest of it as silence.
void firstToneTiming(const std::filesystem::path& folder) {
    constexpr int trials = 12;
    constexpr int toneUnits = 60;
    constexpr std::uint16_t divisor = 1193180 / 880;
    const auto stream = folder / "first-tones.raw";
    std::vector<std::size_t> streamStarts;
    {
        auto start = orvanel::terminal::Speaker::Clock::now();
        orvanel::terminal::Speaker speaker(start, "file:'" + stream.string() + "',raw");
        auto now = [&] {
            return std::chrono::duration_cast<Instant>(orvanel::terminal::Speaker::Clock::now() -
                                                       start);
        };
        std::this_thread::sleep_for(300ms);  // the device opens on its own thread
        for (int trial = 0; trial < trials; ++trial) {
            std::error_code none;
            auto size =
                std::filesystem::exists(stream) ? std::filesystem::file_size(stream, none) : 0;
            streamStarts.push_back(static_cast<std::size_t>(size / 2));
            Instant from = now();
            speaker.change(divisor, from);
            speaker.change(std::nullopt, from + orvanel::playUnits(toneUnits));
            std::this_thread::sleep_for(orvanel::terminal::quietBeforeStopping + 300ms);
        }
        speaker.close();
    }
    auto samples = orvanel::terminal::samplesOf(stream);
    std::vector<double> takenUp;
    for (std::size_t trial = 0; trial < streamStarts.size(); ++trial) {
        std::size_t first = streamStarts[trial];
        std::size_t last =
            trial + 1 < streamStarts.size() ? streamStarts[trial + 1] : samples.size();
        if (first >= last || last > samples.size()) {
            continue;
        }
        auto tones = orvanel::terminal::soundedTones(
            std::span(samples).subspan(first, last - first), sampleRate);
        if (tones.size() != 1) {
            continue;
        }
        double latency = milliseconds(orvanel::terminal::speakerLatency) / 1000;
        takenUp.push_back(latency - tones[0].startSeconds);
    }
    if (takenUp.empty()) {
        std::printf("first tone after a silence: no stream found (no file device?)\n");
        return;
    }
    std::sort(takenUp.begin(), takenUp.end());
    std::printf(
        "first tone after a silence, %zu of %d streams: taken up %.3f ms after its instant "
        "(median), %.3f ms at worst, and so heard %.0f ms after it, as every tone is (goal: "
        "within 2 ms)\n",
        takenUp.size(), trials, takenUp[takenUp.size() / 2] * 1000, takenUp.back() * 1000,
        milliseconds(orvanel::terminal::speakerLatency));
}

void toneTiming() {
    char pattern[] = "/tmp/orvanel-tones-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return;
    }
    const std::filesystem::path folder = pattern;
    fanfareTiming(folder);
    firstToneTiming(folder);
    std::filesystem::remove_all(folder);
}

int runPart(const std::string& part) {
    // the figures are those of a common terminal, whatever this one is
    setenv("TERM", "xterm-256color", 1);
    unsetenv("COLORTERM");
    std::setlocale(LC_ALL, "C.UTF-8");
    if (part == "bytes") {
        bytesSent();
    } else if (part == "steps") {
        stepBytesOnEachBackground();
    } else if (part == "pause") {
        pauseCost();
    } else if (part == "keys") {
        keyLatency();
    } else if (part == "tones") {
        toneTiming();
    } else {
        std::fprintf(stderr, "usage: terminal_figures [bytes|steps|pause|keys|tones]\n");
        return 2;
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        return runPart(argv[1]);
    }
    // each part in a process of its own, so that each gets the sound driver it asks for
    for (const char* part : {"bytes", "steps", "keys", "tones", "pause"}) {
        pid_t child = fork();
        if (child == 0) {
            _exit(runPart(part));
        }
        waitpid(child, nullptr, 0);
    }
    return 0;
}
