#include "tools/maze/timing_figures.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <thread>

#include "tools/maze/sighted_player.h"

namespace orvanel::maze {

namespace {

constexpr std::size_t deadliestShown = 3;

// One seed for each maze, lateness, kind of player and player, the same on every machine.
std::uint64_t seedOf(int maze, double lateTurn, bool informed, int player) {
    const auto lateness = static_cast<std::uint64_t>(lateTurn * 1000 + 0.5);
    return ((static_cast<std::uint64_t>(maze) * 1000 + lateness) * 2 + (informed ? 1 : 0)) * 1000 +
           static_cast<std::uint64_t>(player);
}

}  // namespace

double TimingFigures::deathsPerRun() const {
    return runs == 0 ? 0 : static_cast<double>(deaths) / runs;
}

double TimingFigures::firstTryDeathShare() const {
    return players == 0 ? 0 : static_cast<double>(firstTryDeaths) / players;
}

double TimingFigures::triesToFinish() const {
    return players == 0 ? 0 : static_cast<double>(runs) / players;
}

int MazeTiming::shutInRuns() const {
    return gentle.shutInRuns + usual.shutInRuns + harsh.shutInRuns + informed.shutInRuns;
}

TimingFigures playersWithTiming(const MazeGrid& loaded, int maze, double lateTurn, bool informed,
                                int players) {
    TimingFigures figures;
    std::map<int, int> deathsAt;
    for (int player = 0; player < players; ++player) {
        const PlayerResult played = playWithTiming(
            loaded, lateBy(lateTurn, seedOf(maze, lateTurn, informed, player)), informed);
        ++figures.players;
        figures.runs += played.runs;
        figures.deaths += static_cast<int>(played.deaths.size());
        figures.unfinished += played.finished ? 0 : 1;
        for (const PlayerDeath& death : played.deaths) {
            figures.firstTryDeaths += death.run == 1 ? 1 : 0;
            figures.shutInRuns += death.cause == DeathCause::shutIn ? 1 : 0;
            const bool unforeseeable =
                death.cause == DeathCause::shutIn || death.cause == DeathCause::bet;
            figures.unforeseeable += unforeseeable ? 1 : 0;
            ++deathsAt[death.entry];
        }
    }
    std::vector<std::pair<int, int>> cells(deathsAt.begin(), deathsAt.end());
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (std::size_t k = 0; k < cells.size() && k < deadliestShown; ++k) {
        figures.deadliestCells.push_back(cells[k].first);
    }
    return figures;
}

MazeTiming measureTiming(const MazeGrid& loaded, int maze) {
    return {playersWithTiming(loaded, maze, gentleLateness, false),
            playersWithTiming(loaded, maze, usualLateness, false),
            playersWithTiming(loaded, maze, harshLateness, false),
            playersWithTiming(loaded, maze, usualLateness, true)};
}

std::vector<MazeTiming> measureBookTiming(const std::vector<MazeGrid>& mazes) {
    std::vector<MazeTiming> timing(mazes.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k = next++; k < mazes.size(); k = next++) {
            timing[k] = measureTiming(mazes[k], static_cast<int>(k) + 1);
        }
    };
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back(work);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    return timing;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string timingLine(int maze, const MazeTiming& timing) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "maze %d: deaths per run %.0f / %.0f / %.0f %%, first tries lost %.0f %%, "
                  "tries to finish %.1f, informed %.0f %%, shut in %d",
                  maze, 100 * timing.gentle.deathsPerRun(), 100 * timing.usual.deathsPerRun(),
                  100 * timing.harsh.deathsPerRun(), 100 * timing.usual.firstTryDeathShare(),
                  timing.usual.triesToFinish(), 100 * timing.informed.deathsPerRun(),
                  timing.shutInRuns());
    std::string line = text;
    for (std::size_t k = 0; k < timing.usual.deadliestCells.size(); ++k) {
        const int entry = timing.usual.deadliestCells[k];
        line += (k == 0 ? ", deadliest " : " ") + std::to_string(rowOfEntry(entry)) + "/" +
                std::to_string(columnOfEntry(entry));
    }
    return line;
}

std::vector<std::string> levelTimingLines(const std::vector<MazeTiming>& book) {
    std::vector<std::string> lines;
    for (int level = 1; level <= 11; ++level) {
        std::vector<double> gentle, usual, harsh, informed;
        int shutIn = 0;
        for (std::size_t k = 0; k < book.size(); ++k) {
            if (static_cast<int>(k) / 10 + 1 == level) {
                gentle.push_back(book[k].gentle.deathsPerRun());
                usual.push_back(book[k].usual.deathsPerRun());
                harsh.push_back(book[k].harsh.deathsPerRun());
                informed.push_back(book[k].informed.deathsPerRun());
                shutIn += book[k].shutInRuns();
            }
        }
        if (usual.empty()) {
            continue;
        }
        char text[160];
        std::snprintf(text, sizeof text,
                      "level %d: median deaths per run %.0f / %.0f / %.0f %%, informed %.0f %%, "
                      "shut in %d",
                      level, 100 * median(gentle), 100 * median(usual), 100 * median(harsh),
                      100 * median(informed), shutIn);
        lines.emplace_back(text);
    }
    return lines;
}

}  // namespace orvanel::maze
