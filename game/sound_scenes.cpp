/*
 * Plays the two endings of a run, the fall into a pit and the arrival at the goal, by changing the
 * character and attribute of one board cell between sounds. Both give the cell its board value
 * back at the end, because the attribute is what the movement rules read. With sound off, rests or
 * a longer pause stand in for the tones.
 */
#include "game/sound_scenes.h"

#include "console/console.h"
#include "console/machine.h"
#include "console/numbers.h"
#include "console/pass_clock.h"
#include "console/text_screen.h"
#include "console/tone_output.h"
#include "game/fanfare.h"
#include "game/maze_board.h"

namespace orvanel {

namespace {

constexpr std::uint8_t smallSquare = 254;
constexpr std::uint8_t smallDot = 249;
constexpr std::uint8_t sun = 15;
constexpr int sweepSpan = 50;
constexpr int sweepStepHz = 3;
constexpr int lowToneHz = 100;
constexpr float lowToneTicks = 20;
constexpr long pauseAfterFanfare = 1000;
constexpr long silentArrivalPause = 32000;

// Seventeen tones falling from top in steps of 3 Hz, or as many silent rests.
void sweep(Console& console, bool fullSound, int top) {
    // The last tone is top - 48, as another step would pass the span: a top of 400 ends at 352.
    for (int frequency = top; frequency >= top - sweepSpan; frequency -= sweepStepHz) {
        if (fullSound) {
            console.tones.tone(frequency, 1);
        } else {
            console.tones.play("n0");
        }
    }
}

}  // namespace

void playPitFall(Console& console, bool fullSound, int pitCell) {
    TextScreen& screen = console.screen;
    int character = characterOffset(pitCell);
    int attribute = attributeOffset(pitCell);
    // Sets tempo and note length for the silent "n0" rests; the tones carry their own duration.
    console.tones.play("t255l34");
    screen.pokeByte(character, boardMark::block);
    screen.pokeByte(attribute, cell::Wall);
    sweep(console, fullSound, 400);
    screen.pokeByte(character, smallSquare);
    sweep(console, fullSound, 350);
    screen.pokeByte(character, smallDot);
    sweep(console, fullSound, 300);
    // The attribute goes back before the character, so the full block returns already dark.
    screen.pokeByte(attribute, cell::Pit);
    screen.pokeByte(character, boardMark::block);
    if (fullSound) {
        console.tones.tone(lowToneHz, lowToneTicks);
    }
}

std::string playArrival(Console& console, bool fullSound) {
    // Read before the fanfare and the pause, so that neither adds to the player's time.
    std::string finishTime = clockText(console.machine);
    TextScreen& screen = console.screen;
    int goal = boardCellOf(goalEntry);
    screen.pokeByte(attributeOffset(goal), attribute::brightBlinkingGreen);
    screen.pokeByte(characterOffset(goal), sun);
    if (fullSound) {
        console.tones.play(fanfare);
    }
    // Without the fanfare the sun stays for 32000 passes instead of 1000, so the arrival can still
    // be seen.
    console.clock.countPasses(fullSound ? pauseAfterFanfare : silentArrivalPause);
    screen.pokeByte(attributeOffset(goal), cell::Goal);
    screen.pokeByte(characterOffset(goal), boardMark::block);
    return finishTime;
}

}  // namespace orvanel
