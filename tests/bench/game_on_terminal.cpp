// Prints what a run of the real game costs on a pseudo-terminal: the CPU it takes at speed 9, the
// bytes it sends for each marker step, and the time from an arrow key written to the terminal to
// the first byte of the marker's move, on shipped mazes. Built, not run as a test:
// build/tests/bench/game_on_terminal (--help for its options)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/pass_length.h"
#include "tests/support/fixture_book.h"
#include "tests/terminal/pty_child.h"

namespace {

using namespace orvanel;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int terminateSignal = 15;
constexpr double clockTicksPerSecond = 100;  // the kernel's user-visible clock tick
const std::string downArrow = "\x1b[B";
const std::string rightArrow = "\x1b[C";
const std::string leftArrow = "\x1b[D";
const std::string neverShown = "\x01\x02\x03";

struct Options {
    std::string game = GAME_PATH;
    std::vector<int> mazes = {1, 100};
    int presses = 200;
};

// The game's CPU time so far, read from /proc for the child of this process named game.
double childCpuSeconds() {
    std::ifstream self("/proc/self/stat");
    long selfPid = 0;
    self >> selfPid;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.find("(game)") == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        std::vector<std::string> after;
        while (fields >> field) {
            after.push_back(field);
        }
        // After the name: state, ppid, ..., utime is the 12th and stime the 13th.
        if (after.size() > 12 && std::stol(after[1]) == selfPid) {
            return (std::stod(after[11]) + std::stod(after[12])) / clockTicksPerSecond;
        }
    }
    return 0;
}

// Reads the terminal for a while, keeping everything the game sends.
void readFor(terminal::PtyChild& child, milliseconds span) {
    child.waitForOutput(neverShown, span, child.output().size());
}

terminal::PtyChild::Environment environment() {
    return {{"TERM", "xterm-256color"},
            {"LANG", "C.UTF-8"},
            {"LC_ALL", ""},
            {"ESCDELAY", ""},
            {"ALSA_CONFIG_PATH", NULL_SOUND_CONFIG}};
}

void prepare(const test::ScenarioFolder& folder, const MazeGrid& maze, int speed) {
    Dossier dossier;
    dossier.markerSpeed(1) = static_cast<std::int16_t>(speed);
    dossier.scoringMethod = scoring::keepNoScore;
    dossier.fullSound.assign(1, 'n');
    folder.writeBook({{1, maze}});
    folder.writeDossier(dossier);
}

void measureRunAtSpeed9(const test::ScenarioFolder& folder, const Options& options) {
    constexpr int speed = 9;
    // The start corridor alone: the marker bounces between its ends for ever.
    MazeGrid corridor = test::walledMaze();
    test::carveColumn(corridor, 2, 2, 24, ' ');
    prepare(folder, corridor, speed);
    terminal::PtyChild child(options.game, environment());
    readFor(child, milliseconds(1500));
    child.send(downArrow);
    readFor(child, milliseconds(1000));

    double cpuBefore = childCpuSeconds();
    std::size_t bytesBefore = child.output().size();
    auto start = Clock::now();
    readFor(child, milliseconds(10000));
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    double cpu = childCpuSeconds() - cpuBefore;
    double stepSeconds = (3600 - 300 * speed) * std::chrono::duration<double>(passLength).count();
    double steps = wall / stepSeconds;
    double bytes = static_cast<double>(child.output().size() - bytesBefore);

    std::printf("run at speed 9: %.1f s, about %.0f marker steps\n", wall, steps);
    std::printf("  CPU: %.2f %% of one core (goal below 2 %%)\n", 100 * cpu / wall);
    std::printf("  bytes to the terminal per marker step: %.1f (goal below 80)\n", bytes / steps);
    child.signal(terminateSignal);
    child.waitForEnd(milliseconds(2000));
}

// The time from an arrow key written to the terminal to the first byte the game sends after it,
// on a maze of the shipped book at speed 1 (automatic steps 660 ms apart). Left and right in
// turn move the marker back and forth at once; a press that changes nothing (a wall) sends
// nothing within the limit and is counted apart, and a run that has ended is started again.
void measureKeyLatency(const test::ScenarioFolder& folder, const Options& options, int maze) {
    constexpr milliseconds changeLimit(60);
    constexpr int stalledPresses = 4;
    std::filesystem::copy_file(std::filesystem::path(PLAY_FOLDER) / "tome", folder.path() / "tome",
                               std::filesystem::copy_options::overwrite_existing);
    Dossier dossier;
    dossier.markerSpeed(1) = 1;
    dossier.scoringMethod = scoring::keepNoScore;
    dossier.fullSound.assign(1, 'n');
    dossier.mazeNumber = static_cast<std::int16_t>(maze);
    folder.writeDossier(dossier);

    std::vector<double> latencies;
    int unchanged = 0;
    int runs = 0;
    std::optional<terminal::PtyChild> child;
    int stalled = stalledPresses;
    std::mt19937 random(5);
    for (int press = 0; press < options.presses; ++press) {
        if (stalled >= stalledPresses) {
            child.reset();
            child.emplace(options.game, environment());
            readFor(*child, milliseconds(1500));
            child->send(downArrow);
            readFor(*child, milliseconds(300));
            stalled = 0;
            ++runs;
        }
        readFor(*child, milliseconds(60 + random() % 80));
        std::size_t from = child->output().size();
        auto written = Clock::now();
        child->send(press % 2 == 0 ? rightArrow : leftArrow);
        if (child->readAvailable(changeLimit) && child->output().size() > from) {
            latencies.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - written).count());
            stalled = 0;
        } else {
            ++unchanged;
            ++stalled;
        }
    }
    child.reset();
    std::sort(latencies.begin(), latencies.end());
    std::printf(
        "maze %d, arrow key to the first byte of its change, %zu presses that moved the "
        "marker (%d changed nothing; %d runs):\n",
        maze, latencies.size(), unchanged, runs);
    if (latencies.empty()) {
        return;
    }
    auto at = [&](double share) {
        return latencies[std::min(latencies.size() - 1,
                                  static_cast<std::size_t>(share * latencies.size()))];
    };
    std::printf(
        "  p50 %.2f ms, p99 %.2f ms, max %.2f ms (goal: one pass plus the write, "
        "well under 5 ms)\n",
        at(0.5), at(0.99), latencies.back());
}

void printUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: game_on_terminal [--game PATH] [--maze N]... [--presses N] [--help]\n"
                 "  Runs the game on a pseudo-terminal and prints the CPU and bytes of a run at\n"
                 "  speed 9 and the time from an arrow key to its change on the terminal, on\n"
                 "  mazes 1 and 100 of the play folder's book unless --maze names others.\n"
                 "  --game PATH  the game program to measure (default: this build's)\n");
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    bool mazesGiven = false;
    for (int index = 1; index < argc; ++index) {
        std::string argument = argv[index];
        bool hasValue = index + 1 < argc;
        if (argument == "--help" || argument == "-h") {
            printUsage(stdout);
            std::exit(0);
        } else if (argument == "--game" && hasValue) {
            options.game = argv[++index];
        } else if (argument == "--maze" && hasValue) {
            if (!mazesGiven) {
                options.mazes.clear();
                mazesGiven = true;
            }
            int maze = std::atoi(argv[++index]);
            if (maze < 1 || maze > 101) {
                return std::nullopt;
            }
            options.mazes.push_back(maze);
        } else if (argument == "--presses" && hasValue) {
            options.presses = std::atoi(argv[++index]);
            if (options.presses < 1) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parse(argc, argv);
    if (!options) {
        printUsage(stderr);
        return 2;
    }
    test::ScenarioFolder folder;
    std::filesystem::current_path(folder.path());
    measureRunAtSpeed9(folder, *options);
    for (int maze : options->mazes) {
        measureKeyLatency(folder, *options, maze);
    }
}
