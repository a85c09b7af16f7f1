#include "tools/maze/maze_stats.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <tuple>
#include <utility>

namespace orvanel::maze {

namespace {

bool isSpecial(CellValue value) {
    return value == cell::HiddenPassage || value == cell::CrumblingFloor ||
           value == cell::ClosingPassage || value == cell::BrightPassage;
}

// The mazes are drawn on a lattice of corridor-wide squares with one-cell walls between them;
// two-cell corridors show at the start, where row 3 and column 3 are open too.
int corridorWidth(const MazeGrid& grid) {
    return isOpen(grid.at(2, 3)) && isOpen(grid.at(3, 2)) && isOpen(grid.at(3, 3)) ? 2 : 1;
}

// Dead ends and junctions of the lattice: squares with one way out, and with three or more.
std::pair<int, int> deadEndsAndJunctions(const MazeGrid& grid) {
    const int width = corridorWidth(grid);
    const int pitch = width + 1;
    int deadEnds = 0;
    int junctions = 0;
    for (int top = 2; top + width - 1 <= mazeRows - 1; top += pitch) {
        for (int left = 2; left + width - 1 <= mazeColumns - 1; left += pitch) {
            if (!isOpen(grid.at(top, left))) {
                continue;
            }
            const int ways = (top > 2 && isOpen(grid.at(top - 1, left))) +
                             (left > 2 && isOpen(grid.at(top, left - 1))) +
                             isOpen(grid.at(top, left + width)) +
                             isOpen(grid.at(top + width, left));
            deadEnds += ways == 1 ? 1 : 0;
            junctions += ways >= 3 ? 1 : 0;
        }
    }
    return {deadEnds, junctions};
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

}  // namespace

MazeStats measureMaze(const MazeGrid& grid, int maze, const Route& par) {
    MazeStats stats;
    stats.maze = maze;
    stats.level = (maze - 1) / 10 + 1;
    stats.finished = par.finished;
    stats.moves = par.moves();
    stats.positionsExplored = par.positionsExplored;
    for (const RouteStep& step : par.steps) {
        stats.turns += step.move.turned ? 1 : 0;
        stats.pushes += step.move.pushed ? 1 : 0;
        stats.pitJumps += step.move.jumpedPit ? 1 : 0;
        const bool entered =
            step.move.kind == MoveKind::stepped || step.move.kind == MoveKind::leapt;
        if (entered && isSpecial(grid.entry(step.move.after.entry))) {
            ++stats.specialsCrossed;
        }
    }
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        const CellValue value = grid.entry(entry);
        stats.pits += value == cell::Pit ? 1 : 0;
        stats.hiddenPassages += value == cell::HiddenPassage ? 1 : 0;
        stats.crumblingFloors += value == cell::CrumblingFloor ? 1 : 0;
        stats.closingPassages += value == cell::ClosingPassage ? 1 : 0;
        stats.hiddenWalls += value == cell::HiddenWall ? 1 : 0;
    }
    std::tie(stats.deadEnds, stats.junctions) = deadEndsAndJunctions(grid);
    return stats;
}

std::vector<LevelStats> levelStats(const std::vector<MazeStats>& mazes) {
    std::vector<LevelStats> levels;
    for (int level = 1; level <= 11; ++level) {
        std::vector<int> moves, presses, jumps, specials;
        for (const MazeStats& m : mazes) {
            if (m.level == level) {
                moves.push_back(m.moves);
                presses.push_back(m.turns + m.pushes);
                jumps.push_back(m.pitJumps);
                specials.push_back(m.specialsCrossed);
            }
        }
        if (!moves.empty()) {
            levels.push_back(
                {level, median(moves), median(presses), median(jumps), median(specials)});
        }
    }
    return levels;
}

std::string statsMarkdown(const std::vector<MazeStats>& mazes, const std::string& chartFile) {
    std::ostringstream out;
    out << "# The mazes in figures\n\n"
        << "Made by `orvanel-maze stats`; do not edit by hand. The par route is the route with "
           "the\n"
        << "fewest marker moves (a step, a leap or a bounce is one move); presses are the arrow\n"
        << "keys it needs: turns (another direction) and pushes (the current direction, a "
           "leap).\n\n"
        << "![The difficulty curve](" << chartFile << ")\n\n"
        << "## By level (medians)\n\n"
        << "| level | par moves | presses | pit jumps | special cells crossed |\n"
        << "|---:|---:|---:|---:|---:|\n";
    for (const LevelStats& level : levelStats(mazes)) {
        out << "| " << level.level << " | " << figure(level.medianMoves) << " | "
            << figure(level.medianPresses) << " | " << figure(level.medianPitJumps) << " | "
            << figure(level.medianSpecials) << " |\n";
    }
    out << "\n## By maze\n\n"
        << "| maze | level | par moves | turns | pushes | pit jumps | specials crossed | dead ends "
           "| junctions | pits | hidden passages | crumbling floors | closing passages | hidden "
           "walls |\n"
        << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const MazeStats& m : mazes) {
        out << "| " << m.maze << " | " << m.level << " | "
            << (m.finished ? std::to_string(m.moves) : std::string("none")) << " | " << m.turns
            << " | " << m.pushes << " | " << m.pitJumps << " | " << m.specialsCrossed << " | "
            << m.deadEnds << " | " << m.junctions << " | " << m.pits << " | " << m.hiddenPassages
            << " | " << m.crumblingFloors << " | " << m.closingPassages << " | " << m.hiddenWalls
            << " |\n";
    }
    return out.str();
}

std::string difficultyChart(const std::vector<MazeStats>& mazes) {
    constexpr int width = 900;
    constexpr int height = 420;
    constexpr int left = 60;
    constexpr int right = 20;
    constexpr int top = 40;
    constexpr int bottom = 50;
    int highest = 100;
    for (const MazeStats& m : mazes) {
        highest = std::max({highest, m.moves, m.turns + m.pushes});
    }
    const int scaleTop = (highest + 99) / 100 * 100;
    const double plotWidth = width - left - right;
    const double plotHeight = height - top - bottom;
    auto x = [&](double maze) { return left + (maze - 0.5) / 101.0 * plotWidth; };
    auto y = [&](double value) { return top + plotHeight - value / scaleTop * plotHeight; };
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left << "\" y=\"24\" font-size=\"15\">Par route (moves) and key presses "
        << "per maze; the line is each level's median par</text>\n";
    for (int value = 0; value <= scaleTop; value += 100) {
        out << "<line x1=\"" << left << "\" x2=\"" << width - right << "\" y1=\"" << y(value)
            << "\" y2=\"" << y(value) << "\" stroke=\"#ddd\"/>\n"
            << "<text x=\"" << left - 8 << "\" y=\"" << y(value) + 4 << "\" text-anchor=\"end\">"
            << value << "</text>\n";
    }
    for (int level = 1; level <= 11; ++level) {
        const double first = (level - 1) * 10 + 1;
        out << "<text x=\"" << x(level == 11 ? 101 : first + 4.5) << "\" y=\"" << height - 20
            << "\" text-anchor=\"middle\">" << (level == 11 ? "101" : "L" + std::to_string(level))
            << "</text>\n";
        if (level > 1) {
            out << "<line x1=\"" << x(first - 0.5) << "\" x2=\"" << x(first - 0.5) << "\" y1=\""
                << top << "\" y2=\"" << top + plotHeight << "\" stroke=\"#eee\"/>\n";
        }
    }
    for (const MazeStats& m : mazes) {
        out << "<circle cx=\"" << x(m.maze) << "\" cy=\"" << y(m.moves)
            << "\" r=\"3\" fill=\"#1f5fa8\"><title>maze " << m.maze << ": " << m.moves
            << " moves</title></circle>\n"
            << "<rect x=\"" << x(m.maze) - 2 << "\" y=\"" << y(m.turns + m.pushes) - 2
            << "\" width=\"4\" height=\"4\" fill=\"#d07020\"/>\n";
    }
    out << "<polyline fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"2\" points=\"";
    for (const LevelStats& level : levelStats(mazes)) {
        if (level.level <= 10) {
            out << x((level.level - 1) * 10 + 5.5) << "," << y(level.medianMoves) << " ";
        }
    }
    out << "\"/>\n"
        << "<circle cx=\"" << width - 190 << "\" cy=\"" << top + 8
        << "\" r=\"3\" fill=\"#1f5fa8\"/><text x=\"" << width - 180 << "\" y=\"" << top + 12
        << "\">par moves</text>\n"
        << "<rect x=\"" << width - 102 << "\" y=\"" << top + 6
        << "\" width=\"4\" height=\"4\" fill=\"#d07020\"/><text x=\"" << width - 92 << "\" y=\""
        << top + 12 << "\">presses</text>\n"
        << "</svg>\n";
    return out.str();
}

}  // namespace orvanel::maze
