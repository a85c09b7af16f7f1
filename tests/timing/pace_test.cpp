// The pace of both programs: each scene's pauses and sounds as the rules give them, written as
// counts of passes and play units, never taken from the code under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/pass_length.h"
#include "tests/console/speaker_timeline.h"
#include "tests/game/game_scenario.h"
#include "tests/launcher/launcher_harness.h"

namespace orvanel::test {
namespace {

// The speaker's clock: the interval timer counts 1193180 times a second, a play unit is 2048 of
// its counts.
constexpr std::int64_t timerHz = 1193180;
constexpr std::int64_t timerCountsPerUnit = 2048;

// A length of time as the rules count it: passes of a counting loop, then entries of the tone
// queue in play units, each timed on its own.
struct Span {
    long passes = 0;
    std::vector<long> units;
};
Span passes(long n) {
    return {n, {}};
}
Span units(std::vector<long> entries) {
    return {0, std::move(entries)};
}
Instant lengthOf(const Span& span) {
    Instant length = span.passes * passLength;
    for (long entry : span.units) {
        length += Instant(entry * timerCountsPerUnit * 1'000'000'000 / timerHz);
    }
    return length;
}

// One change of the speaker: a tone of that frequency (0 for silence), a span after the change
// before it (the first after the scene's start).
struct Change {
    int frequencyHz;
    Span after;
};
constexpr int off = 0;

// A run of equal pauses between the changes of the screen.
struct Pauses {
    int times;
    Span each;
};

// A key the player presses once the screen passes the test, that many passes later; without a
// key, only the instant the screen passed it.
struct Press {
    ScreenTest when;
    std::optional<KeyPress> key;
    long afterPasses = 0;
};

ScreenTest showsAnywhere(const std::string& text) {
    return [=](const sim::SimMachine& m) {
        for (int row = 1; row <= 25; ++row) {
            if (m.rowText(row).find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
}

enum class Program { game, launcher };
enum class Maze { cornerRoute, shortFall };

struct Scene {
    Program program;
    int speed;  // the game's player 1 and its sound, on one of the fixture mazes
    bool fullSound;
    Maze maze;
    std::optional<DossierBuilder> dossier;  // the launcher's dossier, or the shipped one
    bool colourDisplay = false;
};
Scene game(int speed, bool fullSound = false, Maze maze = Maze::cornerRoute) {
    return {Program::game, speed, fullSound, maze, {}, false};
}
Scene launcher(std::optional<DossierBuilder> dossier = {}) {
    return {Program::launcher, 0, false, Maze::cornerRoute, std::move(dossier), false};
}
Scene launcherOnAColourDisplay() {
    return {Program::launcher, 0, false, Maze::cornerRoute, {}, true};
}

// The scene is measured from its last key press (from its start when it has none): the pauses
// between the screen's changes and the end of the program, and the speaker's changes.
struct PaceCase {
    const char* name;
    Scene scene;
    std::vector<Press> presses;
    std::vector<Pauses> pauses;   // the first pauses, when given
    std::vector<Change> speaker;  // the first changes, when given
};

void PrintTo(const PaceCase& c, std::ostream* out) {
    *out << c.name;
}

struct Measured {
    std::vector<Instant> pauses;
    std::vector<sim::SpeakerChange> speaker;
};

class SceneRecorder {
  public:
    explicit SceneRecorder(const std::vector<Press>& presses) : presses_(presses) {}

    void onWait(sim::SimMachine& m) {
        if (next_ < presses_.size() && presses_[next_].when(m)) {
            start_ = m.now() + presses_[next_].afterPasses * passLength;
            if (presses_[next_].key) {
                m.pressAt(start_, *presses_[next_].key);
            }
            ++next_;
        }
        if (m.display().cells != lastCells_) {
            lastCells_ = m.display().cells;
            changes_.push_back(m.now());
        }
    }

    Measured measured(sim::SimMachine& m) {
        changes_.push_back(m.now());
        Measured result;
        Instant before = start_;
        for (Instant change : changes_) {
            if (change > before) {
                result.pauses.push_back(change - before);
                before = change;
            }
        }
        for (const sim::SpeakerChange& change : sim::speakerTimeline(m)) {
            if (change.at >= start_) {
                result.speaker.push_back({change.at - start_, change.divisor});
            }
        }
        return result;
    }

  private:
    const std::vector<Press>& presses_;
    std::size_t next_ = 0;
    Instant start_{0};
    std::array<std::uint8_t, DisplayState::cellBytes> lastCells_{};
    std::vector<Instant> changes_;
};

constexpr Instant gameSceneLength = std::chrono::minutes(2);

Measured play(const PaceCase& c) {
    SceneRecorder recorder(c.presses);
    if (c.scene.program == Program::game) {
        GameScenario scenario;
        // Every game scene has shown its pace within two minutes; a marker bouncing for ever is
        // left there.
        scenario.machine.setTimeLimit(gameSceneLength);
        scenario.mazes[1] = c.scene.maze == Maze::shortFall ? shortFallMaze() : cornerRouteMaze();
        scenario.dossier.markerSpeed(1) = static_cast<std::int16_t>(c.scene.speed);
        scenario.dossier.fullSound.assign(1, c.scene.fullSound ? 'y' : 'n');
        unbeatableHighScores(scenario.dossier);
        scenario.watch([&](sim::SimMachine& m) { recorder.onWait(m); });
        scenario.run();
        return recorder.measured(scenario.machine);
    }
    LauncherHarness harness;
    harness.machine.setMonochrome(!c.scene.colourDisplay);
    if (c.scene.dossier) {
        harness.writeDossier(*c.scene.dossier);
    }
    harness.machine.onWait([&](sim::SimMachine& m) { recorder.onWait(m); });
    harness.run();
    return recorder.measured(harness.machine);
}

std::vector<Instant> expectedPauses(const std::vector<Pauses>& runs) {
    std::vector<Instant> pauses;
    for (const Pauses& run : runs) {
        pauses.insert(pauses.end(), run.times, lengthOf(run.each));
    }
    return pauses;
}

std::vector<sim::SpeakerChange> expectedSpeaker(const std::vector<Change>& changes) {
    std::vector<sim::SpeakerChange> timeline;
    Instant at{0};
    for (const Change& change : changes) {
        at += lengthOf(change.after);
        std::optional<std::uint16_t> divisor;
        if (change.frequencyHz != off) {
            divisor = static_cast<std::uint16_t>(timerHz / change.frequencyHz);
        }
        timeline.push_back({at, divisor});
    }
    return timeline;
}

template <typename T>
std::vector<T> firstOf(std::vector<T> all, std::size_t count) {
    all.resize(std::min(all.size(), count));
    return all;
}

class Pace : public testing::TestWithParam<PaceCase> {};

TEST_P(Pace, IsTheRules) {
    const PaceCase& c = GetParam();
    Measured measured = play(c);
    if (!c.pauses.empty()) {
        std::vector<Instant> expected = expectedPauses(c.pauses);
        EXPECT_EQ(firstOf(measured.pauses, expected.size()), expected);
    }
    if (!c.speaker.empty()) {
        std::vector<sim::SpeakerChange> expected = expectedSpeaker(c.speaker);
        EXPECT_EQ(firstOf(measured.speaker, expected.size()), expected);
    }
}

const Press startRun{entranceBlinking(), keys::down};
// The frame animation's first stage: the blinking spark in the middle of row 12.
const ScreenTest sparkShown = [](const sim::SimMachine& m) {
    return m.attribute(12, 40) == 0x84 || m.attribute(12, 41) == 0x84;
};

// The pit fall: three sweeps of seventeen tones of one tick, falling from 400, 350 and 300 Hz
// in steps of 3 Hz, then 100 Hz for 20 ticks. The first tone comes after two steps and the
// delay before the pit at speed 9.
std::vector<Change> pitFallSounds() {
    std::vector<Change> sounds;
    Span after = passes(3 * 900);
    for (int top : {400, 350, 300}) {
        for (int frequency = top; frequency >= top - 48; frequency -= 3) {
            sounds.push_back({frequency, after});
            after = units({32});
        }
    }
    sounds.push_back({100, after});
    sounds.push_back({off, units({640})});
    return sounds;
}

// The error tune "l4mnt130o3caf": quarters at tempo 130 of 268 units, played normal, 234 units
// of tone and 33 of silence.
const std::vector<Change> errorTuneSounds = {{523, passes(0)},   {off, units({234})},
                                             {880, units({33})}, {off, units({234})},
                                             {699, units({33})}, {off, units({234})}};

// The fanfare's first figure "t230l4o1mncmsc9c9c9mnf": a quarter at tempo 230 is 151 units, a
// ninth 67; normal plays 7/8 of a note, staccato 3/4, each part rounded down on its own.
const std::vector<Change> fanfareFirstFigure = {
    {131, passes(0)},   {off, units({132})}, {131, units({18})}, {off, units({50})},
    {131, units({16})}, {off, units({50})},  {131, units({16})}, {off, units({50})},
    {175, units({16})}, {off, units({132})}};

std::vector<PaceCase> paceCases() {
    const Press toTheGoal[] = {
        startRun, {markerAt(24, 2), keys::right}, {markerAt(24, 79), keys::down}};
    const ScreenTest yesNoQuestion = showsAnywhere("Do you want to change the number");
    return {
        // The step delay is 3600 - 300 x speed counts.
        {"StepAtSpeed1", game(1), {startRun}, {{3, passes(3300)}}, {}},
        {"StepAtSpeed2", game(2), {startRun}, {{3, passes(3000)}}, {}},
        {"StepAtSpeed3", game(3), {startRun}, {{3, passes(2700)}}, {}},
        {"StepAtSpeed4", game(4), {startRun}, {{3, passes(2400)}}, {}},
        {"StepAtSpeed5", game(5), {startRun}, {{3, passes(2100)}}, {}},
        {"StepAtSpeed6", game(6), {startRun}, {{3, passes(1800)}}, {}},
        {"StepAtSpeed7", game(7), {startRun}, {{3, passes(1500)}}, {}},
        {"StepAtSpeed8", game(8), {startRun}, {{3, passes(1200)}}, {}},
        {"StepAtSpeed9", game(9), {startRun}, {{3, passes(900)}}, {}},
        // 22 steps down to row 24; the wall below turns the marker back after one more delay.
        {"Bounce", game(9), {startRun}, {{22, passes(900)}, {1, passes(1800)}}, {}},
        // The bounce's beep is stopped at count 400 of the next delay.
        {"ToneStopAtCount400",
         game(9),
         {startRun},
         {},
         {{800, passes(23 * 900)}, {off, passes(400)}}},
        // A turn into the wall 1000 counts into a delay: the next step comes a whole delay later.
        {"TurnIntoAWallRestartsTheCount",
         game(5),
         {startRun, {markerAt(5, 2), keys::left, 1000}},
         {{2, passes(2100)}},
         {}},
        // The goal shows the sun for 32000 passes when the sound is off.
        {"SilentArrival",
         game(9),
         {toTheGoal[0], toTheGoal[1], toTheGoal[2]},
         {{1, passes(32000)}},
         {}},
        {"Fanfare",
         game(9, true),
         {toTheGoal[0], toTheGoal[1], toTheGoal[2]},
         {},
         fanfareFirstFigure},
        {"PitFall", game(9, true, Maze::shortFall), {startRun}, {}, pitFallSounds()},
        // The frame's sides (5 and 20 steps of 120 passes), then "Good-Bye" for 1000 passes.
        {"GoodBye",
         launcher(DossierBuilder().returnRequest(request::stopPlaying)),
         {},
         {{25, passes(120)}, {1, passes(1000)}},
         {}},
        // A refused answer: the error tune, the blank panel for 100 passes, the question again.
        {"Refusal",
         launcher(DossierBuilder().returnRequest(request::changeOptions)),
         {{yesNoQuestion, keys::typed('x')}},
         {{1, units({234, 33, 234, 33, 234})}, {1, passes(100)}},
         errorTuneSounds},
        // The refusal of a colour display stands for five pauses of 32000 passes.
        {"ColourDisplayRefusal", launcherOnAColourDisplay(), {}, {{1, passes(5 * 32000)}}, {}},
        // The spark for 12000 passes, 20 steps of 240 to the sides, 5 up and down and 20 along
        // the edges of 120 each.
        {"FrameAnimation",
         launcher(),
         {{showsAnywhere("Serial Number"), keys::space}, {sparkShown, std::nullopt}},
         {{1, passes(12000)}, {20, passes(240)}, {25, passes(120)}},
         {}},
    };
}

INSTANTIATE_TEST_SUITE_P(Scenes, Pace, testing::ValuesIn(paceCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvanel::test
