// Records one turn of the game as text: the screen before the start, during the run and after
// the result, each with its instant of virtual time and what the speaker did since the screen
// before, from a scenario on the simulated machine. Writes Markdown to standard output.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "console/pass_length.h"
#include "tests/console/speaker_timeline.h"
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
    carveColumn(grid, 2, 2, 24, ' ');
    carveColumn(grid, 2, 6, 7, 'd');
    carveRow(grid, 24, 3, "  c  c              c          o    ");
    carveRow(grid, 23, 25, "wwwwwwwww wwwww");
    carveRow(grid, 23, 10, "w");
    carveColumn(grid, 12, 10, 23, ' ');
    carveColumn(grid, 20, 4, 23, 'h');
    return grid;
}

// An instant of virtual time in seconds, to the microsecond.
std::string secondsText(Instant at) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f s", std::chrono::duration<double>(at).count());
    return text;
}

struct Shot {
    std::string title;
    std::string screen;
    Instant at;
    std::vector<sim::SpeakerChange> speaker;  // since the shot before
};

// The speaker's changes after one instant up to another.
std::vector<sim::SpeakerChange> speakerBetween(const sim::SimMachine& m, Instant after,
                                               Instant upTo) {
    std::vector<sim::SpeakerChange> changes;
    for (const sim::SpeakerChange& change : sim::speakerTimeline(m)) {
        if (change.at > after && change.at <= upTo) {
            changes.push_back(change);
        }
    }
    return changes;
}

std::string speakerText(const sim::SpeakerChange& change) {
    std::string what = change.divisor ? std::to_string(timerClockHz / *change.divisor) + " Hz"
                                      : std::string("silence");
    return "- " + secondsText(change.at) + ": " + what + "\n";
}

}  // namespace

int main() {
    GameScenario scenario;
    scenario.dossier.mazeNumber = 12;
    scenario.mazes[12] = recordedMaze();
    scenario.dossier.fullSound.assign(1, 'y');
    unbeatableHighScores(scenario.dossier);
    std::vector<Shot> shots;
    auto take = [&](sim::SimMachine& m, std::string title) {
        Instant after = shots.empty() ? Instant{-1} : shots.back().at;
        shots.push_back(
            {std::move(title), screenText(m), m.now(), speakerBetween(m, after, m.now())});
    };
    scenario.when(entranceBlinking(), {keys::down});
    scenario.when(markerAt(24, 2), {keys::right});
    bool beforeTaken = false;
    bool duringTaken = false;
    bool afterTaken = false;
    scenario.watch([&](sim::SimMachine& m) {
        if (!beforeTaken && entranceBlinking()(m)) {
            beforeTaken = true;
            take(m, "Before the start: the entrance arrow blinks above the start");
        }
        if (!duringTaken && m.attribute(24, 15) == cell::Marker) {
            duringTaken = true;
            take(m, "During the run: the marker has turned into the bottom corridor");
        }
        if (!afterTaken && m.character(23, 1) == 201) {
            afterTaken = true;
            take(m, "After the result: the fall into the pit is scored by the trail");
        }
    });
    scenario.run();

    std::cout
        << "# Recording of a turn\n\n"
           "One turn of one player on a small maze (as maze 12), points scoring, full sound,\n"
           "recorded by the `turn_recording` tool (tests/game/turn_recording.cpp) on the "
           "simulated\n"
           "machine with passes of "
        << passLength.count() / 1000
        << " \u00b5s. Each screen comes with its instant of virtual time (from the\n"
           "game's start) and the speaker's changes since the screen before, so the pace of the\n"
           "marker and of the sounds is recorded too.\n\n"
           "Cells are drawn by how they look: blank is dark (pits, hidden passages), "
           "\u2591 a normal block\n(corridors, trail, hidden walls, crumbling floors), "
           "\u2588 a bright block (walls), @ the marker\nand v the blinking entrance "
           "arrow.\n";
    auto printSpeaker = [](const char* heading, const std::vector<sim::SpeakerChange>& changes) {
        if (!changes.empty()) {
            std::cout << "\n" << heading << "\n\n";
            for (const sim::SpeakerChange& change : changes) {
                std::cout << speakerText(change);
            }
        }
    };
    for (const Shot& shot : shots) {
        std::cout << "\n## " << shot.title << "\n\nAt " << secondsText(shot.at) << ".\n\n```\n"
                  << shot.screen << "```\n";
        printSpeaker("The speaker since the screen before:", shot.speaker);
    }
    if (!shots.empty()) {
        printSpeaker("The speaker after the last screen:",
                     speakerBetween(scenario.machine, shots.back().at, Instant::max()));
    }
    return shots.size() == 3 ? 0 : 1;
}
