// Prints what a run of the real game costs on a pseudo-terminal: the CPU it takes at speed 9, the
// bytes it sends for each marker step, and the time from an arrow key written to the terminal to
// the marker's move arriving on it. Built, not run as a test: build/tests/bench/game_on_terminal
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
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

// Reads until some output arrives after `from`, or the limit: the time it took.
std::optional<Clock::duration> timeToOutput(terminal::PtyChild& child, std::size_t from,
                                            milliseconds limit) {
    auto start = Clock::now();
    while (Clock::now() - start < limit) {
        child.waitForOutput(neverShown, milliseconds(1), child.output().size());
        if (child.output().size() > from) {
            return Clock::now() - start;
        }
    }
    return std::nullopt;
}

terminal::PtyChild::Environment environment() {
    return {{"TERM", "xterm-256color"},
            {"LANG", "C.UTF-8"},
            {"LC_ALL", ""},
            {"ESCDELAY", ""},
            {"SDL_AUDIODRIVER", "dummy"}};
}

// Rows 2 to 24 open from column 2 to 79: the marker may turn anywhere.
MazeGrid openField() {
    MazeGrid grid = test::walledMaze();
    for (int row = 2; row <= 24; ++row) {
        test::carveRow(grid, row, 2, std::string(78, ' '));
    }
    return grid;
}

void prepare(const test::ScenarioFolder& folder, const MazeGrid& maze, int speed) {
    Dossier dossier;
    dossier.markerSpeed(1) = static_cast<std::int16_t>(speed);
    dossier.scoringMethod = scoring::keepNoScore;
    dossier.fullSound.assign(1, 'n');
    folder.writeBook({{1, maze}});
    folder.writeDossier(dossier);
}

void measureRunAtSpeed9(const test::ScenarioFolder& folder) {
    constexpr int speed = 9;
    // The start corridor alone: the marker bounces between its ends for ever.
    MazeGrid corridor = test::walledMaze();
    test::carveColumn(corridor, 2, 2, 24, ' ');
    prepare(folder, corridor, speed);
    terminal::PtyChild child(GAME_PATH, environment());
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

void measureKeyLatency(const test::ScenarioFolder& folder) {
    constexpr int presses = 200;
    // At speed 1 the automatic steps are 660 ms apart, so an output soon after a key is its move.
    prepare(folder, openField(), 1);
    terminal::PtyChild child(GAME_PATH, environment());
    readFor(child, milliseconds(1500));
    child.send(downArrow);
    readFor(child, milliseconds(500));

    std::vector<double> latencies;
    for (int press = 0; press < presses; ++press) {
        readFor(child, milliseconds(60 + press % 7 * 10));
        std::size_t from = child.output().size();
        child.send(press % 2 == 0 ? rightArrow : leftArrow);
        if (auto took = timeToOutput(child, from, milliseconds(500))) {
            latencies.push_back(std::chrono::duration<double, std::milli>(*took).count());
        }
    }
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
        std::printf("key to marker: no move seen\n");
    } else {
        auto at = [&](double share) {
            return latencies[std::min(latencies.size() - 1,
                                      static_cast<std::size_t>(share * latencies.size()))];
        };
        std::printf("arrow key to the marker's move on the terminal, %zu of %d presses:\n",
                    latencies.size(), presses);
        std::printf("  median %.2f ms, 99th percentile %.2f ms (goal below 20 ms)\n", at(0.5),
                    at(0.99));
    }
    child.signal(terminateSignal);
    child.waitForEnd(milliseconds(2000));
}

}  // namespace

int main() {
    test::ScenarioFolder folder;
    std::filesystem::current_path(folder.path());
    measureRunAtSpeed9(folder);
    measureKeyLatency(folder);
}
