// Prints what the launcher costs while it only waits for a key: its wake-ups a second (context
// switches of all its threads, from /proc) and its share of one core, at the title screen and at
// the first question after the title animation and its tune, once for each kind of sound device.
// Built, not run as a test:
//   build/tests/bench/idle_figures [--play FOLDER] [--seconds N]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "tests/terminal/pty_child.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using orvanel::terminal::PtyChild;

constexpr double nanosecondsPerSecond = 1e9;
constexpr int defaultSeconds = 10;
const std::string neverShown = "\x01\x02\x03";
const std::string titleShown = "Serial Number";
const std::string firstQuestion = "How many players";
constexpr auto settleTime = 2s;  // past the title's tune and the speaker's stop after it
constexpr auto titleLimit = 20s;
constexpr auto animationLimit = 120s;

struct Device {
    const char* name;
    const char* config;  // ALSA's configuration, given as ALSA_CONFIG_PATH; none: the machine's own
};
// The machine's own default device (on a machine without sound: none), a configuration that
// names no device at all, ALSA's null device, and its file device, which writes every sample.
const Device devices[] = {{"machine's own", nullptr},
                          {"no device", ""},
                          {"null device", "pcm.default { type null }\n"},
                          {"file device",
                           "pcm.default { type file slave.pcm { type null } "
                           "file \"sound.raw\" }\n"}};

// Each thread's context switches (voluntary and involuntary) and time on a core, by thread id.
struct ThreadFigures {
    long long switches = 0;
    double cpuSeconds = 0;
};
using Sample = std::map<std::string, ThreadFigures>;

long long fieldOf(const fs::path& status, std::string_view name) {
    std::ifstream in(status);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(name)) {
            return std::atoll(line.c_str() + name.size());
        }
    }
    return 0;
}

Sample sampleOf(int pid) {
    Sample sample;
    const fs::path process = "/proc/" + std::to_string(pid);
    std::error_code error;
    for (const auto& task : fs::directory_iterator(process / "task", error)) {
        ThreadFigures& figures = sample[task.path().filename().string()];
        figures.switches = fieldOf(task.path() / "status", "voluntary_ctxt_switches:") +
                           fieldOf(task.path() / "status", "nonvoluntary_ctxt_switches:");
        // The first figure of schedstat is the time the thread ran, in nanoseconds.
        std::ifstream schedstat(task.path() / "schedstat");
        long long ranNanoseconds = 0;
        schedstat >> ranNanoseconds;
        figures.cpuSeconds = static_cast<double>(ranNanoseconds) / nanosecondsPerSecond;
    }
    return sample;
}

// What the threads did between two samples; a thread started meanwhile counts from zero.
ThreadFigures between(const Sample& before, const Sample& after) {
    ThreadFigures total;
    for (const auto& [thread, figures] : after) {
        auto earlier = before.find(thread);
        ThreadFigures start = earlier == before.end() ? ThreadFigures{} : earlier->second;
        total.switches += figures.switches - start.switches;
        total.cpuSeconds += figures.cpuSeconds - start.cpuSeconds;
    }
    return total;
}

// Keeps reading the terminal while the launcher waits, then prints one line of figures.
void measure(PtyChild& child, const char* where, const Device& device, std::chrono::seconds span) {
    child.waitForOutput(neverShown, settleTime, child.output().size());
    Sample before = sampleOf(child.pid());
    auto start = std::chrono::steady_clock::now();
    child.waitForOutput(neverShown, span, child.output().size());
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Sample after = sampleOf(child.pid());
    ThreadFigures spent = between(before, after);
    std::printf("%-16s %-20s %8.1f %12.3f %8zu    (goal: at most 5, under 0.1 %%)\n", device.name,
                where, static_cast<double>(spent.switches) / seconds,
                100.0 * spent.cpuSeconds / seconds, after.size());
}

// The shipped dossier, not the play folder's: a request left there by a game would skip the
// title screen.
void copyPlayFolder(const fs::path& play, const fs::path& to) {
    for (const char* file : {"titles", "logo.BAS", "tome", "game", "Orvanel", "`Orvanel"}) {
        if (fs::exists(play / file)) {
            fs::copy_file(play / file, to / file, fs::copy_options::overwrite_existing);
        }
    }
    fs::copy_file(ORVANEL_SHIPPED_DOSSIER, to / "dossier", fs::copy_options::overwrite_existing);
}

void run(const fs::path& play, const Device& device, std::chrono::seconds span) {
    char pattern[] = "/tmp/orvanel-idle-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return;
    }
    const fs::path scratch = pattern;
    copyPlayFolder(play, scratch);
    const fs::path back = fs::current_path();
    fs::current_path(scratch);
    {
        PtyChild::Environment environment = {
            {"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}};
        if (device.config != nullptr) {
            std::ofstream(scratch / "sound.conf") << device.config;
            environment.push_back({"ALSA_CONFIG_PATH", (scratch / "sound.conf").string()});
        }
        PtyChild child((scratch / "Orvanel").string(), environment);
        if (!child.waitForOutput(titleShown, titleLimit)) {
            std::printf("%-16s the title screen never came\n", device.name);
        } else {
            measure(child, "title screen", device, span);
            child.send(" ");
            if (!child.waitForOutput(firstQuestion, animationLimit)) {
                std::printf("%-16s the first question never came\n", device.name);
            } else {
                measure(child, "first question", device, span);
            }
        }
    }
    fs::current_path(back);
    fs::remove_all(scratch);
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
    fs::path play = ORVANEL_PLAY_DIR;
    int seconds = defaultSeconds;
    for (int index = 1; index < argc; ++index) {
        std::string_view argument = argv[index];
        if (argument == "--play" && index + 1 < argc) {
            play = argv[++index];
        } else if (argument == "--seconds" && index + 1 < argc) {
            seconds = std::max(1, std::atoi(argv[++index]));
        } else {
            std::printf(
                "usage: %s [--play FOLDER] [--seconds N]\n"
                "Runs the launcher of the play folder (default %s) on a pseudo-terminal and\n"
                "prints its wake-ups a second and CPU share while it waits at the title screen\n"
                "and at the first question, for the machine's own sound device, for none, and for\n"
                "ALSA's null and file devices; each figure over N seconds (default %d).\n",
                argv[0], ORVANEL_PLAY_DIR, defaultSeconds);
            return argument == "--help" ? 0 : 2;
        }
    }
    if (!fs::exists(play / "Orvanel")) {
        std::fprintf(stderr, "%s: no launcher in %s\n", argv[0], play.c_str());
        return 1;
    }
    std::printf("%-16s %-20s %8s %12s %8s\n", "sound", "wait", "wakeups/s", "CPU % core",
                "threads");
    for (const Device& device : devices) {
        run(play, device, std::chrono::seconds(seconds));
    }
    return 0;
}
