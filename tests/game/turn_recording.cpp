// Records one turn of the game as text: the screen before the start, during the run and after
// the result, from a scenario on the simulated machine. Writes Markdown to standard output.
#include <iostream>
#include <string>
#include <vector>

#include "tests/game/game_scenario.h"

namespace {

using namespace orvanel;
using namespace orvanel::test;

// How a cell looks: dark cells blank, normal blocks light shade, bright blocks full, the marker
// an at sign, the blinking arrow a v; text as its characters.
std::string look(const sim::SimMachine& m, int row, int column) {
    std::uint8_t character = m.character(row, column);
    std::uint8_t attribute = m.attribute(row, column);
    if ((attribute & 0x77) == 0) {
        return " ";
    }
    if (attribute == cell::Marker) {
        return "@";
    }
    switch (character) {
        case 178:
            return (attribute & 0x08) ? "\u2588" : "\u2591";
        case 25:
            return "v";
        case 201:
            return "\u2554";
        case 187:
            return "\u2557";
        case 200:
            return "\u255A";
        case 188:
            return "\u255D";
        case 205:
            return "\u2550";
        case 186:
            return "\u2551";
    }
    return std::string(1, static_cast<char>(character));
}

std::string screenText(const sim::SimMachine& m) {
    std::string text;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            text += look(m, row, column);
        }
        text += "\n";
    }
    return text;
}

// The start corridor down column 2 and the bottom corridor to the right, with crumbling floors,
// closing passages, hidden walls beside the way, a hidden passage, and a pit that ends the run.
// Maze 12 holds 40 cells of those kinds.
MazeGrid recordedMaze() {
    MazeGrid grid = walledMaze();
    carveColumn(grid, 2, 2, 24, '.');
    carveColumn(grid, 2, 6, 7, 'x');
    carveRow(grid, 24, 3, "..c..c..............c..........o....");
    carveRow(grid, 23, 25, "hhhhhhhhh.hhhhh");
    carveRow(grid, 23, 10, "h");
    carveColumn(grid, 12, 10, 23, '.');
    carveColumn(grid, 20, 4, 23, '_');
    return grid;
}

}  // namespace

int main() {
    GameScenario scenario;
    scenario.dossier.mazeNumber = 12;
    scenario.mazes[12] = recordedMaze();
    unbeatableHighScores(scenario.dossier);
    std::vector<std::pair<std::string, std::string>> shots;
    scenario.when(entranceBlinking(), {keys::down});
    scenario.when(markerAt(24, 2), {keys::right});
    bool beforeTaken = false;
    bool duringTaken = false;
    bool afterTaken = false;
    scenario.watch([&](sim::SimMachine& m) {
        if (!beforeTaken && entranceBlinking()(m)) {
            beforeTaken = true;
            shots.emplace_back("Before the start: the entrance arrow blinks above the start",
                               screenText(m));
        }
        if (!duringTaken && m.attribute(24, 15) == cell::Marker) {
            duringTaken = true;
            shots.emplace_back("During the run: the marker has turned into the bottom corridor",
                               screenText(m));
        }
        if (!afterTaken && m.character(23, 1) == 201) {
            afterTaken = true;
            shots.emplace_back("After the result: the fall into the pit is scored by the trail",
                               screenText(m));
        }
    });
    scenario.run();

    std::cout
        << "# Recording of a turn\n\n"
           "One turn of one player on a small maze (as maze 12), points scoring, recorded by the\n"
           "`turn_recording` tool (tests/game/turn_recording.cpp) on the simulated machine.\n"
           "Cells are drawn by how they look: blank is dark (pits, hidden passages), "
           "\u2591 a normal block\n(corridors, trail, hidden walls, crumbling floors), "
           "\u2588 a bright block (walls), @ the marker\nand v the blinking entrance "
           "arrow.\n";
    for (const auto& [title, text] : shots) {
        std::cout << "\n## " << title << "\n\n```\n" << text << "```\n";
    }
    return shots.size() == 3 ? 0 : 1;
}
