#include "tools/maze/maze_stats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

#include "tools/maze/black_fields.h"
#include "tools/maze/book_goals.h"
#include "tools/maze/door_loops.h"
#include "tools/maze/first_try.h"
#include "tools/maze/route_rhythm.h"

namespace orvanel::maze {

namespace {

// At speed 9 a step takes 900 passes of 200 microseconds, the pass length of a normal build.
constexpr double secondsPerStepAtTopSpeed = 900 * 200e-6;

// The par steps aimed at, level by level (the finale has its own).
constexpr std::array<StepBand, 10> levelTargets = {{
    {60, 150},
    {120, 250},
    {120, 250},
    {200, 400},
    {200, 400},
    {200, 400},
    {300, 550},
    {300, 550},
    {300, 550},
    {400, 650},
}};

// The deaths per run at the usual lateness aimed at, in per cent, level by level and the finale.
constexpr std::array<StepBand, 11> lateDeathTargets = {{
    {0, 3},
    {2, 6},
    {4, 8},
    {5, 10},
    {6, 12},
    {8, 14},
    {10, 16},
    {12, 18},
    {14, 22},
    {16, 26},
    {20, 30},
}};

constexpr double percent = 100;
constexpr std::array<int, 4> besideSteps = {-mazeColumns, -1, 1, mazeColumns};

bool isSpecial(CellValue value) {
    return value == cell::HiddenPassage || value == cell::CrumblingFloor ||
           value == cell::ClosingPassage || value == cell::BrightPassage;
}

// The mazes are drawn on a lattice of corridor-wide squares with one-cell walls between them;
// two-cell corridors show at the start, where row 3 and column 3 are open too.
int corridorWidth(const MazeGrid& grid) {
    return isOpen(grid.at(2, 3)) && isOpen(grid.at(3, 2)) && isOpen(grid.at(3, 3)) ? 2 : 1;
}

struct Shape {
    int deadEnds = 0;
    int junctions = 0;
    int routeJunctions = 0;
};

// Dead ends and junctions of the lattice: squares with one way out, and with three or more; and
// the junctions among the squares the route goes over.
Shape shapeOf(const MazeGrid& grid, const std::vector<bool>& onRoute) {
    const int width = corridorWidth(grid);
    const int pitch = width + 1;
    Shape shape;
    for (int top = 2; top + width - 1 <= mazeRows - 1; top += pitch) {
        for (int left = 2; left + width - 1 <= mazeColumns - 1; left += pitch) {
            if (!isOpen(grid.at(top, left))) {
                continue;
            }
            const int ways = (top > 2 && isOpen(grid.at(top - 1, left))) +
                             (left > 2 && isOpen(grid.at(top, left - 1))) +
                             isOpen(grid.at(top, left + width)) +
                             isOpen(grid.at(top + width, left));
            bool routeHere = false;
            for (int row = top; row < top + width; ++row) {
                for (int column = left; column < left + width; ++column) {
                    routeHere = routeHere || onRoute[cellEntry(row, column)];
                }
            }
            shape.deadEnds += ways == 1 ? 1 : 0;
            shape.junctions += ways >= 3 ? 1 : 0;
            shape.routeJunctions += ways >= 3 && routeHere ? 1 : 0;
        }
    }
    return shape;
}

// The cells a route goes over: those it steps onto and those its leaps pass.
std::vector<bool> cellsOnRoute(const Route& route) {
    std::vector<bool> on(mazeCellCount + 1, false);
    int at = startEntry;
    on[at] = true;
    for (const RouteStep& step : route.steps) {
        if (step.move.kind == MoveKind::leapt) {
            on[(at + step.move.after.entry) / 2] = true;
        }
        at = step.move.after.entry;
        on[at] = true;
    }
    return on;
}

// A cell with open floor on two opposite sides: a gap in a corridor.
bool betweenOpenCells(const MazeGrid& grid, int entry) {
    const auto open = [&](int at) {
        return at >= 1 && at <= mazeCellCount && isOpen(grid.entry(at));
    };
    return (open(entry - 1) && open(entry + 1)) ||
           (open(entry - mazeColumns) && open(entry + mazeColumns));
}

double median(std::vector<int> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

std::string figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value == static_cast<int>(value) ? "%.0f" : "%.1f", value);
    return text;
}

// A share as whole per cent.
std::string percentOf(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", percent * share);
    return text;
}

std::string band(const StepBand& range) {
    return std::to_string(range.low) + "-" + std::to_string(range.high);
}

std::string onAndOff(const int (&counts)[2]) {
    return std::to_string(counts[0]) + " / " + std::to_string(counts[1]);
}

}  // namespace

double MazeStats::junctionsPer100Steps() const {
    return steps == 0 ? 0 : percent * routeJunctions / steps;
}

double MazeStats::knowledgeSaving() const {
    return firstTrySteps <= steps ? 0 : 1 - static_cast<double>(steps) / firstTrySteps;
}

double MazeStats::quietShare() const {
    return steps == 0 ? 0 : static_cast<double>(quietSteps) / steps;
}

StepBand targetLateDeaths(int level) {
    if (level < 1 || level > static_cast<int>(lateDeathTargets.size())) {
        return {};
    }
    return lateDeathTargets[level - 1];
}

void addTiming(MazeStats& stats, const MazeTiming& timing) {
    stats.lateDeaths[0] = timing.gentle.deathsPerRun();
    stats.lateDeaths[1] = timing.usual.deathsPerRun();
    stats.lateDeaths[2] = timing.harsh.deathsPerRun();
    stats.informedDeaths = timing.informed.deathsPerRun();
    stats.shutInRuns = timing.shutInRuns();
    int runs = 0;
    int unforeseeable = 0;
    for (const TimingFigures* figures :
         {&timing.gentle, &timing.usual, &timing.harsh, &timing.informed}) {
        runs += figures->runs;
        unforeseeable += figures->unforeseeable;
    }
    stats.unforeseeableDeaths = runs == 0 ? 0 : static_cast<double>(unforeseeable) / runs;
}

void addFirstTry(MazeStats& stats, const MazeGrid& grid, const Route& par,
                 const PlayerResult& player) {
    const FirstTry first = firstTryOf(grid, player);
    stats.firstTrySteps = first.steps;
    stats.hiddenWallsMet = first.hiddenWallsMet;
    const std::vector<bool> onRoute = cellsOnRoute(par);
    stats.shortCutPassages = 0;
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        const bool missed = onRoute[entry] && !first.crossed[entry];
        stats.shortCutPassages += grid.entry(entry) == cell::HiddenPassage && missed ? 1 : 0;
        const bool untouched = !onRoute[entry] && !first.crossed[entry];
        stats.decoyGaps +=
            grid.entry(entry) == cell::Pit && untouched && betweenOpenCells(grid, entry) ? 1 : 0;
    }
}

double MazeStats::secondsAtTopSpeed() const {
    return waits * secondsPerStepAtTopSpeed;
}

StepBand targetSteps(int level) {
    if (level < 1 || level > static_cast<int>(levelTargets.size())) {
        return {};
    }
    return levelTargets[level - 1];
}

MazeStats measureMaze(const MazeGrid& grid, int maze, const Route& par) {
    MazeStats stats;
    stats.maze = maze;
    stats.level = (maze - 1) / 10 + 1;
    stats.finished = par.finished;
    stats.steps = par.moves();
    stats.positionsExplored = par.positionsExplored;
    for (const RouteStep& step : par.steps) {
        stats.waits += step.action == Action::wait ? 1 : 0;
        stats.turns += step.move.turned ? 1 : 0;
        stats.pushes += step.move.pushed ? 1 : 0;
        stats.pitJumps += step.move.jumpedPit ? 1 : 0;
        const bool entered =
            step.move.kind == MoveKind::stepped || step.move.kind == MoveKind::leapt;
        if (entered && isSpecial(grid.entry(step.move.after.entry))) {
            ++stats.specialsCrossed;
        }
    }
    const std::vector<bool> onRoute = cellsOnRoute(par);
    auto besideRoute = [&](int entry) {
        return std::any_of(besideSteps.begin(), besideSteps.end(), [&](int step) {
            const int next = entry + step;
            return next >= 1 && next <= mazeCellCount && onRoute[next];
        });
    };
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        const CellValue value = grid.entry(entry);
        const int on = onRoute[entry] ? 1 : 0;
        stats.hiddenPassagesOnRoute += value == cell::HiddenPassage ? on : 0;
        stats.crumblingFloorsOnRoute += value == cell::CrumblingFloor ? on : 0;
        stats.closingPassagesOnRoute += value == cell::ClosingPassage ? on : 0;
        stats.hiddenWallsBesideRoute += value == cell::HiddenWall && besideRoute(entry) ? 1 : 0;
        stats.pits += value == cell::Pit ? 1 : 0;
        stats.hiddenPassages += value == cell::HiddenPassage ? 1 : 0;
        stats.crumblingFloors += value == cell::CrumblingFloor ? 1 : 0;
        stats.closingPassages += value == cell::ClosingPassage ? 1 : 0;
        stats.hiddenWalls += value == cell::HiddenWall ? 1 : 0;
    }
    stats.closingPassagesAtALoop = closingPassagesAtALoop(grid);
    stats.blackFields = blackFieldsIn(grid);
    stats.quietSteps = quietestStretch(grid, par);
    stats.comesDown = comesDownToTheGoal(par);
    const Shape shape = shapeOf(grid, onRoute);
    stats.deadEnds = shape.deadEnds;
    stats.junctions = shape.junctions;
    stats.routeJunctions = shape.routeJunctions;
    return stats;
}

std::vector<LevelStats> levelStats(const std::vector<MazeStats>& mazes) {
    std::vector<LevelStats> levels;
    for (int level = 1; level <= 11; ++level) {
        std::vector<int> steps, presses, waits, jumps, junctions;
        std::vector<double> junctionShare, gentle, usual, harsh, informed;
        LevelStats stats;
        stats.level = level;
        for (const MazeStats& m : mazes) {
            if (m.level != level) {
                continue;
            }
            steps.push_back(m.steps);
            presses.push_back(m.presses());
            waits.push_back(m.waits);
            jumps.push_back(m.pitJumps);
            junctions.push_back(m.routeJunctions);
            junctionShare.push_back(m.junctionsPer100Steps());
            gentle.push_back(m.lateDeaths[0]);
            usual.push_back(m.lateDeaths[1]);
            harsh.push_back(m.lateDeaths[2]);
            informed.push_back(m.informedDeaths);
            stats.deaths += m.deaths;
            stats.shutInRuns += m.shutInRuns;
            stats.hiddenPassages[0] += m.hiddenPassagesOnRoute;
            stats.hiddenPassages[1] += m.hiddenPassages - m.hiddenPassagesOnRoute;
            stats.crumblingFloors[0] += m.crumblingFloorsOnRoute;
            stats.crumblingFloors[1] += m.crumblingFloors - m.crumblingFloorsOnRoute;
            stats.closingPassages[0] += m.closingPassagesOnRoute;
            stats.closingPassages[1] += m.closingPassages - m.closingPassagesOnRoute;
            stats.hiddenWalls[0] += m.hiddenWallsBesideRoute;
            stats.hiddenWalls[1] += m.hiddenWalls - m.hiddenWallsBesideRoute;
        }
        if (steps.empty()) {
            continue;
        }
        stats.medianSteps = median(steps);
        stats.medianPresses = median(presses);
        stats.medianSeconds = median(waits) * secondsPerStepAtTopSpeed;
        stats.medianPitJumps = median(jumps);
        stats.medianJunctions = median(junctions);
        stats.medianJunctionsPer100Steps = median(junctionShare);
        stats.medianLateDeaths[0] = median(gentle);
        stats.medianLateDeaths[1] = median(usual);
        stats.medianLateDeaths[2] = median(harsh);
        stats.medianInformedDeaths = median(informed);
        levels.push_back(stats);
    }
    return levels;
}

std::string statsMarkdown(const std::vector<MazeStats>& mazes, const std::string& chartFile) {
    std::ostringstream out;
    out << "# The mazes in figures\n\n"
        << "Made by `orvanel-maze stats`; do not edit by hand. The par route is the route with "
           "the\n"
        << "fewest key presses; its steps are the marker's moves on it (a cell on, a leap or a\n"
        << "bounce), its presses the arrow keys it needs: turns (another direction) and pushes "
           "(the\n"
        << "current direction, a leap). The seconds are the run's length at speed 9 with the "
           "normal\n"
        << "pass length, each automatic step a full delay. Junctions are the places on the route "
           "where\n"
        << "the way forks. Deaths are the runs that a player who sees only the board, times "
           "every key\n"
        << "perfectly and remembers what it learnt loses before it finishes.\n\n"
        << "Late deaths are the deaths per run of players who see only the board and whose keys "
           "come\n"
        << "late by chance: each turn key one step late with the chance p, k steps late with p "
           "to the k,\n"
        << "a push late with a tenth of that chance; twelve seeded players at each p = 0.05, "
           "0.15 and\n"
        << "0.30, each playing until it finishes or has played 12 runs. Informed deaths are "
           "those of\n"
        << "twelve players who know every cell at p = 0.15, and shut in counts the runs of all "
           "of them\n"
        << "left with no way to the goal. The aim is the window a level's median at p = 0.15 "
           "is meant\n"
        << "to fall in.\n\n"
        << "![The difficulty curve](" << chartFile << ")\n\n"
        << "## The goals, level by level\n\n"
        << "Each goal with the level's figure and whether it holds. A first try is the first run "
           "of\n"
        << "the player who sees only the board and times every key perfectly; what knowing the "
           "maze\n"
        << "saves is how much shorter the par route is than that run. Hazards are the pits "
           "jumped and\n"
        << "the cells that are not what they look like or change once left.\n\n"
        << goalsMarkdown(bookGoals(mazes)) << "\n"
        << "## By level (medians; deaths and shut-ins are the level's sum)\n\n"
        << "| level | target steps | steps | presses | seconds at speed 9 | pit jumps | junctions "
           "| junctions per 100 steps | deaths | late deaths % (0.05 / 0.15 / 0.30) | aim % | "
           "informed deaths % | shut in |\n"
        << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    const std::vector<LevelStats> levels = levelStats(mazes);
    for (const LevelStats& level : levels) {
        const StepBand steps = targetSteps(level.level);
        out << "| " << level.level << " | "
            << (steps.high > 0 ? band(steps) : std::string("its own")) << " | "
            << figure(level.medianSteps) << " | " << figure(level.medianPresses) << " | "
            << figure(level.medianSeconds) << " | " << figure(level.medianPitJumps) << " | "
            << figure(level.medianJunctions) << " | "
            << figure(std::round(level.medianJunctionsPer100Steps * 10) / 10) << " | "
            << level.deaths << " | " << percentOf(level.medianLateDeaths[0]) << " / "
            << percentOf(level.medianLateDeaths[1]) << " / " << percentOf(level.medianLateDeaths[2])
            << " | " << band(targetLateDeaths(level.level)) << " | "
            << percentOf(level.medianInformedDeaths) << " | " << level.shutInRuns << " |\n";
    }
    out << "\n## Special cells by level, on the par route / off it (hidden walls: beside it / "
           "not)\n\n"
        << "| level | hidden passages | crumbling floors | closing passages | hidden walls |\n"
        << "|---:|---:|---:|---:|---:|\n";
    for (const LevelStats& level : levels) {
        out << "| " << level.level << " | " << onAndOff(level.hiddenPassages) << " | "
            << onAndOff(level.crumblingFloors) << " | " << onAndOff(level.closingPassages) << " | "
            << onAndOff(level.hiddenWalls) << " |\n";
    }
    out << "\n## By maze\n\n"
        << "| maze | level | steps | seconds | turns | pushes | pit jumps | junctions | specials "
           "crossed | deaths | late deaths % (0.05 / 0.15 / 0.30) | informed deaths % | dead "
           "ends | pits | hidden passages | crumbling floors (on the route) | closing passages (at "
           "a loop) | "
           "hidden walls (met by a first try) | black gaps: short cuts / decoys | first try steps "
           "| "
           "saved by knowing % | quiet % | to the goal |\n"
        << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
           "---:|---:|---:|---:|---:|---|\n";
    for (const MazeStats& m : mazes) {
        out << "| " << m.maze << " | " << m.level << " | "
            << (m.finished ? std::to_string(m.steps) : std::string("none")) << " | "
            << figure(m.secondsAtTopSpeed()) << " | " << m.turns << " | " << m.pushes << " | "
            << m.pitJumps << " | " << m.routeJunctions << " | " << m.specialsCrossed << " | "
            << m.deaths << " | " << percentOf(m.lateDeaths[0]) << " / "
            << percentOf(m.lateDeaths[1]) << " / " << percentOf(m.lateDeaths[2]) << " | "
            << percentOf(m.informedDeaths) << " | " << m.deadEnds << " | " << m.pits << " | "
            << m.hiddenPassages << " | " << m.crumblingFloors << " (" << m.crumblingFloorsOnRoute
            << ") | " << m.closingPassages << " (" << m.closingPassagesAtALoop << ") | "
            << m.hiddenWalls << " (" << m.hiddenWallsMet << ") | " << m.shortCutPassages << " / "
            << m.decoyGaps << " | " << m.firstTrySteps << " | " << percentOf(m.knowledgeSaving())
            << " | " << percentOf(m.quietShare()) << " | "
            << (m.comesDown ? "down" : "along row 24") << " |\n";
    }
    return out.str();
}

namespace {

// A plot of the 101 mazes across, from maze 1 at the left, and a scale from 0 to `scaleTop`
// up, its top edge at `top`.
struct MazePanel {
    static constexpr int left = 60;
    static constexpr int right = 20;
    int width;
    int top;
    double plotHeight;
    int scaleTop;

    double x(double maze) const { return left + (maze - 0.5) / 101.0 * (width - left - right); }
    double y(double value) const { return top + plotHeight - value / scaleTop * plotHeight; }

    // The scale's grid lines, every `step`, each with its value at the left.
    void drawScale(std::ostringstream& out, int step) const {
        for (int value = 0; value <= scaleTop; value += step) {
            out << "<line x1=\"" << left << "\" x2=\"" << width - right << "\" y1=\"" << y(value)
                << "\" y2=\"" << y(value) << "\" stroke=\"#ddd\"/>\n"
                << "<text x=\"" << left - 8 << "\" y=\"" << y(value) + 4
                << "\" text-anchor=\"end\">" << value << "</text>\n";
        }
    }

    // A level's name ("L1" .. "L10", "101") under its mazes, at the height `nameY`.
    void drawLevelName(std::ostringstream& out, int level, double nameY) const {
        const double first = (level - 1) * 10 + 1;
        out << "<text x=\"" << x(level == 11 ? 101 : first + 4.5) << "\" y=\"" << nameY
            << "\" text-anchor=\"middle\">" << (level == 11 ? "101" : "L" + std::to_string(level))
            << "</text>\n";
    }
};

// The second panel: deaths per run at the usual lateness, maze by maze, against each level's aim.
// The panel's plot spans from top to bottom, with room for its title above and its labels below.
void drawLateDeaths(std::ostringstream& out, const std::vector<MazeStats>& mazes, int width,
                    int top, int bottom) {
    constexpr int scaleTop = 100;
    constexpr int gridStep = 20;
    const MazePanel panel{width, top, static_cast<double>(bottom - top), scaleTop};
    auto x = [&](double maze) { return panel.x(maze); };
    auto y = [&](double value) { return panel.y(value); };
    out << "<text x=\"" << MazePanel::left << "\" y=\"" << top - 16
        << "\" font-size=\"15\">Deaths per run "
        << "(%) with turn keys late 15 % of the time, against each level's aim; the line: "
        << "the informed player</text>\n";
    for (int level = 1; level <= 11; ++level) {
        const StepBand aim = targetLateDeaths(level);
        const double first = (level - 1) * 10 + 1;
        const double last = level == 11 ? first : first + 9;
        out << "<rect x=\"" << x(first - 0.5) << "\" y=\"" << y(aim.high) << "\" width=\""
            << x(last + 0.5) - x(first - 0.5) << "\" height=\"" << y(aim.low) - y(aim.high)
            << "\" fill=\"#e4f4e4\"/>\n";
    }
    panel.drawScale(out, gridStep);
    for (int level = 1; level <= 11; ++level) {
        panel.drawLevelName(out, level, top + panel.plotHeight + 20);
    }
    out << "<polyline fill=\"none\" stroke=\"#a02020\" stroke-width=\"1\" points=\"";
    for (const MazeStats& m : mazes) {
        out << x(m.maze) << "," << y(percent * m.informedDeaths) << " ";
    }
    out << "\"/>\n";
    for (const MazeStats& m : mazes) {
        out << "<circle cx=\"" << x(m.maze) << "\" cy=\"" << y(percent * m.lateDeaths[1])
            << "\" r=\"3\" fill=\"#1f7f3f\"><title>maze " << m.maze << ": "
            << percentOf(m.lateDeaths[1]) << " % deaths per run, informed "
            << percentOf(m.informedDeaths) << " %</title></circle>\n";
    }
}

}  // namespace

std::string difficultyChart(const std::vector<MazeStats>& mazes) {
    constexpr int width = 900;
    constexpr int height = 440;
    constexpr int lateHeight = 320;
    constexpr int left = MazePanel::left;
    constexpr int top = 60;
    constexpr int bottom = 50;
    int highest = 100;
    for (const MazeStats& m : mazes) {
        highest = std::max({highest, m.steps, m.presses(), targetSteps(m.level).high});
    }
    const int scaleTop = (highest + 99) / 100 * 100;
    const MazePanel panel{width, top, static_cast<double>(height - top - bottom), scaleTop};
    const double plotHeight = panel.plotHeight;
    auto x = [&](double maze) { return panel.x(maze); };
    auto y = [&](double value) { return panel.y(value); };
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\""
        << height + lateHeight << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left << "\" y=\"24\" font-size=\"15\">Par steps and key presses per "
        << "maze against each level's target band; the line is the level's median steps</text>\n";
    for (int level = 1; level <= 10; ++level) {
        const StepBand band = targetSteps(level);
        const double first = (level - 1) * 10 + 1;
        out << "<rect x=\"" << x(first - 0.5) << "\" y=\"" << y(band.high) << "\" width=\""
            << x(first + 9.5) - x(first - 0.5) << "\" height=\"" << y(band.low) - y(band.high)
            << "\" fill=\"#e4eef9\"/>\n";
    }
    panel.drawScale(out, 100);
    for (int level = 1; level <= 11; ++level) {
        const double first = (level - 1) * 10 + 1;
        panel.drawLevelName(out, level, height - 20);
        if (level > 1) {
            out << "<line x1=\"" << x(first - 0.5) << "\" x2=\"" << x(first - 0.5) << "\" y1=\""
                << top << "\" y2=\"" << top + plotHeight << "\" stroke=\"#eee\"/>\n";
        }
    }
    for (const MazeStats& m : mazes) {
        out << "<circle cx=\"" << x(m.maze) << "\" cy=\"" << y(m.steps)
            << "\" r=\"3\" fill=\"#1f5fa8\"><title>maze " << m.maze << ": " << m.steps << " steps, "
            << m.presses() << " presses, " << figure(m.secondsAtTopSpeed())
            << " s at speed 9</title></circle>\n"
            << "<rect x=\"" << x(m.maze) - 2 << "\" y=\"" << y(m.presses()) - 2
            << "\" width=\"4\" height=\"4\" fill=\"#d07020\"/>\n";
    }
    out << "<polyline fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"2\" points=\"";
    for (const LevelStats& level : levelStats(mazes)) {
        if (level.level <= 10) {
            out << x((level.level - 1) * 10 + 5.5) << "," << y(level.medianSteps) << " ";
        }
    }
    out << "\"/>\n"
        << "<rect x=\"" << width - 330 << "\" y=\"" << top - 22
        << "\" width=\"12\" height=\"10\" fill=\"#e4eef9\"/><text x=\"" << width - 314 << "\" y=\""
        << top - 13 << "\">target steps</text>\n"
        << "<circle cx=\"" << width - 210 << "\" cy=\"" << top - 17
        << "\" r=\"3\" fill=\"#1f5fa8\"/><text x=\"" << width - 200 << "\" y=\"" << top - 13
        << "\">par steps</text>\n"
        << "<rect x=\"" << width - 122 << "\" y=\"" << top - 19
        << "\" width=\"4\" height=\"4\" fill=\"#d07020\"/><text x=\"" << width - 112 << "\" y=\""
        << top - 13 << "\">presses</text>\n";
    drawLateDeaths(out, mazes, width, height + top / 2, height + lateHeight - bottom);
    out << "</svg>\n";
    return out.str();
}

}  // namespace orvanel::maze
