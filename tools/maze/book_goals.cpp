/*
 * Judges a set of mazes against fixed goals, level by level, and prints the verdicts as a Markdown
 * table. bookGoals groups the mazes by level and gives each goal one verdict for each of the
 * eleven levels, in order. Goals that are a plain count of mazes go through mazesThat; the others
 * are worked out in one loop over the levels. A verdict carries no level of its own, so its place
 * in the list is what puts it in the right column of goalsMarkdown.
 */
#include "tools/maze/book_goals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

namespace orvanel::maze {

namespace {

constexpr int levelCount = 11;  // the finale is level 11
constexpr double percent = 100;
// In per cent, while the wanted shares further down are fractions of 1. Some goal names spell out
// their limit by hand, such as this 2 %, so a changed value needs its name changed as well.
constexpr int mostUnforeseeablePercent = 2;
constexpr int closingMazesWanted = 4;
constexpr int closingFrom = 4;
constexpr int hiddenPassageMazesWanted = 6;
constexpr int hiddenPassagesFrom = 5;
constexpr int decoysFrom = 6;
constexpr int blackFieldsFrom = 8;
constexpr int shortCutsFrom = 5;
constexpr int fewestOfAKind = 3;  // mazes a level for the savings, the braids and the approaches
// Shared by four goals: mazes that kill no one, quiet stretches, savings and junctions. The names
// of the first two also give level 3 in words.
constexpr int returnsFrom = 3;
constexpr int branchingJunctions = 10;  // a hundred steps
constexpr double savingWanted = 0.15;
constexpr double quietShareWanted = 0.15;
constexpr double offRouteFloorsWanted = 0.25;

// Takes a fraction and rounds for display alone; the goals compare the unrounded value. A share of
// 0.024 shows as "2" and yet misses a limit of 2 per cent.
std::string whole(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", percent * share);
    return text;
}

// A per cent to a tenth, whole where it is whole.
std::string tenths(double value) {
    char text[32];
    // Rounding comes before the choice of format, so that 11.96 becomes 12 and prints as "12"
    // rather than "12.0", while 12.34 prints as "12.3".
    const double rounded = std::round(value * 10) / 10;
    std::snprintf(text, sizeof text, rounded == std::round(rounded) ? "%.0f" : "%.1f", rounded);
    return text;
}

// The pointers lead into the caller's vector, so they hold only while it is neither resized nor
// destroyed.
std::vector<const MazeStats*> ofLevel(const std::vector<MazeStats>& mazes, int level) {
    std::vector<const MazeStats*> found;
    for (const MazeStats& m : mazes) {
        if (m.level == level) {
            found.push_back(&m);
        }
    }
    return found;
}

int countOf(const std::vector<const MazeStats*>& mazes,
            const std::function<bool(const MazeStats&)>& holds) {
    return static_cast<int>(
        std::count_if(mazes.begin(), mazes.end(), [&](const MazeStats* m) { return holds(*m); }));
}

// A goal of at least `wanted` mazes a level from a level on, up to the last level (10).
BookGoal mazesThat(const std::string& name, const std::vector<MazeStats>& mazes, int from,
                   int wanted, const std::function<bool(const MazeStats&)>& holds) {
    BookGoal goal{name + " (at least " + std::to_string(wanted) +
                      (wanted == 1 ? " maze" : " mazes") + " from level " + std::to_string(from) +
                      ")",
                  {}};
    for (int level = 1; level <= levelCount; ++level) {
        const std::vector<const MazeStats*> here = ofLevel(mazes, level);
        const int count = countOf(here, holds);
        // The finale is left out by level < levelCount, and a level without mazes is not judged,
        // so its count of 0 is not reported as a miss.
        const bool applies = !here.empty() && level >= from && level < levelCount;
        goal.levels.push_back({applies, count >= wanted, std::to_string(count)});
    }
    return goal;
}

int escapedCellsOf(const MazeStats& m) {
    return m.hiddenPassages + m.crumblingFloors + m.closingPassages + m.hiddenWalls;
}

}  // namespace

std::vector<BookGoal> bookGoals(const std::vector<MazeStats>& mazes) {
    const std::vector<LevelStats> levels = levelStats(mazes);
    std::vector<BookGoal> goals;
    BookGoal window{"median late deaths at p = 0.15 inside the aim (%)", {}};
    BookGoal noneSafe{"mazes that kill no one at p = 0.15 (none, levels 3-10)", {}};
    BookGoal shutIn{"runs shut in (none)", {}};
    BookGoal unforeseeable{"deaths no board could foretell, the worst maze (at most 2 %)", {}};
    BookGoal floorsShare{"crumbling floors, of the escaped cells (at most half, %)", {}};
    BookGoal floorsOff{"crumbling floors off the par route (at least a quarter, %)", {}};
    BookGoal quiet{
        "mazes with a quiet stretch of 15 % of the route between hazards (all, "
        "from level 3)",
        {}};
    BookGoal wallsMet{"mazes whose hidden walls a first try meets (all that hold them)", {}};
    BookGoal doorsAtLoops{"closing passages at a loop, where the door commits to one branch (all)",
                          {}};
    for (int level = 1; level <= levelCount; ++level) {
        const std::vector<const MazeStats*> here = ofLevel(mazes, level);
        const auto stats = std::find_if(levels.begin(), levels.end(),
                                        [&](const LevelStats& s) { return s.level == level; });
        // A level without mazes gets an empty verdict in each goal this loop fills, which keeps
        // the columns in line. A goal added to the loop must join this list too, or its later
        // verdicts slide one place to the left.
        if (here.empty() || stats == levels.end()) {
            for (BookGoal* goal : {&window, &noneSafe, &shutIn, &unforeseeable, &floorsShare,
                                   &floorsOff, &quiet, &wallsMet, &doorsAtLoops}) {
                goal->levels.push_back({});
            }
            continue;
        }
        const bool ordinary = level < levelCount;
        const StepBand aim = targetLateDeaths(level);
        // The aim is in per cent and the median a fraction, so 0.123 becomes 12.3 before it is
        // held against the band, both ends of which count as inside.
        const double median = percent * stats->medianLateDeaths[1];
        window.levels.push_back(
            {true, median >= aim.low && median <= aim.high,
             tenths(median) + " in " + std::to_string(aim.low) + "-" + std::to_string(aim.high)});
        const int safe = countOf(here, [](const MazeStats& m) { return m.lateDeaths[1] == 0; });
        noneSafe.levels.push_back(
            {level >= returnsFrom && ordinary, safe == 0, std::to_string(safe)});
        shutIn.levels.push_back({true, stats->shutInRuns == 0, std::to_string(stats->shutInRuns)});
        double worst = 0;
        for (const MazeStats* m : here) {
            worst = std::max(worst, m->unforeseeableDeaths);
        }
        unforeseeable.levels.push_back(
            {true, percent * worst <= mostUnforeseeablePercent, whole(worst)});
        // Element 1 holds the floors off the par route; both elements together make up the level's
        // floors.
        const int floors = stats->crumblingFloors[0] + stats->crumblingFloors[1];
        int escaped = 0;
        for (const MazeStats* m : here) {
            escaped += escapedCellsOf(*m);
        }
        const bool holdsFloors = floors > 0;
        // The cast keeps the division from being cut to a whole number, and the test keeps it from
        // dividing by 0. With 4 floors among 10 escaped cells the share is 0.4, shown as "40" and
        // within the half.
        const double floorShare = escaped == 0 ? 0 : static_cast<double>(floors) / escaped;
        floorsShare.levels.push_back({holdsFloors, floorShare <= 0.5, whole(floorShare)});
        const double offShare =
            floors == 0 ? 0 : static_cast<double>(stats->crumblingFloors[1]) / floors;
        floorsOff.levels.push_back(
            {holdsFloors && ordinary, offShare >= offRouteFloorsWanted, whole(offShare)});
        const int rested =
            countOf(here, [](const MazeStats& m) { return m.quietShare() >= quietShareWanted; });
        // The wanted number is not fixed: it is however many mazes the level has.
        quiet.levels.push_back({level >= returnsFrom && ordinary,
                                rested == static_cast<int>(here.size()), std::to_string(rested)});
        const int walled = countOf(here, [](const MazeStats& m) { return m.hiddenWalls > 0; });
        const int met = countOf(here, [](const MazeStats& m) { return m.hiddenWallsMet > 0; });
        wallsMet.levels.push_back(
            {walled > 0, met >= walled, std::to_string(met) + " of " + std::to_string(walled)});
        int doors = 0;
        int atLoops = 0;
        for (const MazeStats* m : here) {
            doors += m->closingPassages;
            atLoops += m->closingPassagesAtALoop;
        }
        // The sums run over passages, not mazes, so one passage away from a loop misses the goal
        // for the whole level.
        doorsAtLoops.levels.push_back({doors > 0, atLoops == doors,
                                       std::to_string(atLoops) + " of " + std::to_string(doors)});
    }
    // The goals are copied here, so their verdicts must be complete by now. The order from here on
    // is the order of the table's rows.
    goals = {window, noneSafe, shutIn, unforeseeable, floorsShare, floorsOff};
    goals.push_back(mazesThat("mazes with closing passages", mazes, closingFrom, closingMazesWanted,
                              [](const MazeStats& m) { return m.closingPassages > 0; }));
    goals.push_back(doorsAtLoops);
    goals.push_back(mazesThat("mazes with hidden passages", mazes, hiddenPassagesFrom,
                              hiddenPassageMazesWanted,
                              [](const MazeStats& m) { return m.hiddenPassages > 0; }));
    goals.push_back(mazesThat("mazes with decoys, black gaps that are pits", mazes, decoysFrom, 1,
                              [](const MazeStats& m) { return m.decoyGaps > 0; }));
    goals.push_back(mazesThat("mazes with a black field, pits with one hidden way through", mazes,
                              blackFieldsFrom, 1,
                              [](const MazeStats& m) { return m.blackFields > 0; }));
    goals.push_back(mazesThat("mazes with a hidden passage as a short cut a first try misses",
                              mazes, shortCutsFrom, 1,
                              [](const MazeStats& m) { return m.shortCutPassages > 0; }));
    goals.push_back(wallsMet);
    goals.push_back(mazesThat(
        "mazes where knowing the maze saves 15 % of the run", mazes, returnsFrom, fewestOfAKind,
        [](const MazeStats& m) { return m.knowledgeSaving() >= savingWanted; }));
    goals.push_back(mazesThat(
        "branching or braided mazes, 10 junctions per 100 steps", mazes, returnsFrom, fewestOfAKind,
        [](const MazeStats& m) { return m.junctionsPer100Steps() >= branchingJunctions; }));
    goals.push_back(mazesThat("mazes that come down column 79 to the goal, not along row 24", mazes,
                              1, fewestOfAKind, [](const MazeStats& m) { return m.comesDown; }));
    goals.push_back(quiet);
    return goals;
}

std::string goalsMarkdown(const std::vector<BookGoal>& goals) {
    std::ostringstream out;
    out << "| goal |";
    for (int level = 1; level <= levelCount; ++level) {
        // The finale is kept as level 11 but headed 101.
        out << " " << (level == levelCount ? std::string("101") : std::to_string(level)) << " |";
    }
    out << "\n|---|";
    for (int level = 1; level <= levelCount; ++level) {
        out << "---:|";
    }
    out << "\n";
    for (const BookGoal& goal : goals) {
        out << "| " << goal.name << " |";
        for (const GoalVerdict& verdict : goal.levels) {
            // A level the goal is not set for shows a dash, even if a figure was worked out for
            // it: mazesThat also counts the levels before its first.
            out << " "
                << (verdict.applies ? verdict.figure + (verdict.met ? ", met" : ", not met")
                                    : std::string("-"))
                << " |";
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace orvanel::maze
