/*
 * Sends simulated players through mazes and boils their runs down to counts, shares and printable
 * lines. playOne plays a single player, summarise folds a batch of results into one TimingFigures,
 * and timingOf places the four batches in a MazeTiming by position. measureTiming plays one maze
 * in sequence, while measureBookTiming spreads the whole book over parallel tasks and sums up only
 * after they have run. Both draw their seeds from the same formula, so a maze under the same
 * number gets the same seeds either way.
 */
#include "tools/maze/timing_figures.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "tools/maze/parallel_tasks.h"
#include "tools/maze/sighted_player.h"

namespace orvanel::maze {

namespace {

constexpr std::size_t deadliestShown = 3;

// One seed for each maze, lateness, kind of player and player, the same on every machine.
std::uint64_t seedOf(int maze, double lateTurn, bool informed, int player) {
    // Rounded to whole thousandths, so 0.15 becomes 150; chances that round to the same thousandth
    // share a seed.
    const auto lateness = static_cast<std::uint64_t>(lateTurn * 1000 + 0.5);
    // Packs the parts like digits, which keeps seeds apart while lateness and player both stay
    // below 1000. Maze 2, lateness 150, informed, player 3: (2 * 1000 + 150) * 2 + 1 = 4301, then
    // 4301 * 1000 + 3 = 4301003.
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

// Runs of players who gave up count too, so with any unfinished this is the mean of runs played,
// not of runs needed.
double TimingFigures::triesToFinish() const {
    return players == 0 ? 0 : static_cast<double>(runs) / players;
}

// Takes the first batch that has a shut-in, in the order gentle, usual, harsh, informed; 0 means
// none here as it does in TimingFigures.
int MazeTiming::shutInAt() const {
    for (const TimingFigures* figures : {&gentle, &usual, &harsh, &informed}) {
        if (figures->shutInAt != 0) {
            return figures->shutInAt;
        }
    }
    return 0;
}

int MazeTiming::shutInRuns() const {
    return gentle.shutInRuns + usual.shutInRuns + harsh.shutInRuns + informed.shutInRuns;
}

namespace {

// One kind of player at one lateness: a figure of MazeTiming.
struct FigureKind {
    double lateTurn = 0;
    bool informed = false;
};

// The order must be that of the fields of MazeTiming, because timingOf fills them by index.
constexpr std::array<FigureKind, 4> figureKinds = {{{gentleLateness, false},
                                                    {usualLateness, false},
                                                    {harshLateness, false},
                                                    {usualLateness, true}}};

// The maze number feeds only the seed; the cells played on come from the grid.
PlayerResult playOne(const MazeGrid& loaded, int maze, const FigureKind& kind, int player) {
    return playWithTiming(loaded,
                          lateBy(kind.lateTurn, seedOf(maze, kind.lateTurn, kind.informed, player)),
                          kind.informed);
}

TimingFigures summarise(const std::vector<PlayerResult>& played) {
    TimingFigures figures;
    std::map<int, int> deathsAt;
    for (const PlayerResult& result : played) {
        ++figures.players;
        figures.runs += result.runs;
        figures.deaths += static_cast<int>(result.deaths.size());
        figures.unfinished += result.finished ? 0 : 1;
        for (const PlayerDeath& death : result.deaths) {
            figures.firstTryDeaths += death.run == 1 ? 1 : 0;
            if (death.cause == DeathCause::shutIn) {
                ++figures.shutInRuns;
                // Set only while still 0, so the first shut-in in player order stays and the
                // result does not hang on which task ended first.
                figures.shutInAt = figures.shutInAt == 0 ? death.entry : figures.shutInAt;
            }
            const bool unforeseeable =
                death.cause == DeathCause::shutIn || death.cause == DeathCause::bet;
            figures.unforeseeable += unforeseeable ? 1 : 0;
            ++deathsAt[death.entry];
        }
    }
    std::vector<std::pair<int, int>> cells(deathsAt.begin(), deathsAt.end());
    // The map hands its cells over by rising entry and the stable sort keeps that order among
    // equals, so ties go to the lower entry. Deaths of 2 at 40, 5 at 55, 2 at 70 and 2 at 90 give
    // 55, 40, 70.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (std::size_t k = 0; k < cells.size() && k < deadliestShown; ++k) {
        figures.deadliestCells.push_back(cells[k].first);
    }
    return figures;
}

MazeTiming timingOf(const std::array<TimingFigures, figureKinds.size()>& figures) {
    return {figures[0], figures[1], figures[2], figures[3]};
}

}  // namespace

TimingFigures playersWithTiming(const MazeGrid& loaded, int maze, double lateTurn, bool informed,
                                int players) {
    std::vector<PlayerResult> played;
    for (int player = 0; player < players; ++player) {
        played.push_back(playOne(loaded, maze, {lateTurn, informed}, player));
    }
    return summarise(played);
}

MazeTiming measureTiming(const MazeGrid& loaded, int maze) {
    std::array<TimingFigures, figureKinds.size()> figures;
    for (std::size_t kind = 0; kind < figureKinds.size(); ++kind) {
        figures[kind] =
            playersWithTiming(loaded, maze, figureKinds[kind].lateTurn, figureKinds[kind].informed);
    }
    return timingOf(figures);
}

std::vector<MazeTiming> measureBookTiming(const std::vector<MazeGrid>& mazes) {
    // Every player of every maze is a task of its own, so that no long maze holds up the rest.
    const std::size_t perMaze = figureKinds.size() * playersPerFigure;
    // Sized before the tasks start: each task writes its own slot and the vector never grows, so
    // the slots need no lock.
    std::vector<PlayerResult> played(mazes.size() * perMaze);
    runInParallel(played.size(), [&](std::size_t task) {
        // Undoes the layout maze, then kind, then player. With 4 kinds of 12 players a maze has 48
        // tasks, so task 65 is maze index 1, kind 17 / 12 = 1 and player 65 % 12 = 5. The summing
        // loop below relies on the same layout.
        const std::size_t maze = task / perMaze;
        const std::size_t kind = task % perMaze / playersPerFigure;
        const int player = static_cast<int>(task % playersPerFigure);
        // Mazes are numbered from 1 for the seed, though indexed from 0.
        played[task] = playOne(mazes[maze], static_cast<int>(maze) + 1, figureKinds[kind], player);
    });
    std::vector<MazeTiming> timing;
    for (std::size_t maze = 0; maze < mazes.size(); ++maze) {
        std::array<TimingFigures, figureKinds.size()> figures;
        for (std::size_t kind = 0; kind < figureKinds.size(); ++kind) {
            const auto first = played.begin() + static_cast<std::ptrdiff_t>(
                                                    maze * perMaze + kind * playersPerFigure);
            figures[kind] = summarise({first, first + playersPerFigure});
        }
        timing.push_back(timingOf(figures));
    }
    return timing;
}

// Sorts its own copy, so the caller's order is kept. An even count gives the mean of the middle
// two: 1, 2, 4, 9 gives 3. No values give 0.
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
    // The shares are scaled to percent here; snprintf cuts the text at the buffer's size rather
    // than writing past it.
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
            // Ten mazes make a level by their place in the book: indexes 0 to 9 are level 1, and
            // index 100 is the first of level 11.
            if (static_cast<int>(k) / 10 + 1 == level) {
                gentle.push_back(book[k].gentle.deathsPerRun());
                usual.push_back(book[k].usual.deathsPerRun());
                harsh.push_back(book[k].harsh.deathsPerRun());
                informed.push_back(book[k].informed.deathsPerRun());
                shutIn += book[k].shutInRuns();
            }
        }
        // A book that stops early gives no lines for the levels it does not reach.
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
