/*
 * Turns the marker's device calls into calls on the console's key, tone and clock parts. The
 * closing scenes take their sound setting and maze number from the dossier when they start, so the
 * same object serves one run after another. An arrival leaves its finish time in finishTime_,
 * where the scoring picks it up after the run.
 */
#include "game/console_marker_devices.h"

#include "common/dossier.h"
#include "console/console.h"
#include "console/key_input.h"
#include "console/pass_clock.h"
#include "console/tone_output.h"
#include "game/maze101_finale.h"
#include "game/sound_scenes.h"

namespace orvanel {

namespace {
constexpr int toneStopHz = 800;
}

void ConsoleMarkerDevices::trapOn(Heading key) {
    console_.keys.trapOn(keyNumber(key));
}

void ConsoleMarkerDevices::trapOff(Heading key) {
    console_.keys.trapOff(keyNumber(key));
}

void ConsoleMarkerDevices::flushKeys() {
    console_.keys.flush();
}

void ConsoleMarkerDevices::beep() {
    console_.tones.beep();
}

void ConsoleMarkerDevices::stopTone() {
    console_.tones.tone(toneStopHz, 0);
}

std::optional<HandlerStep> ConsoleMarkerDevices::countPasses(long passes) {
    return console_.clock.countPasses(passes);
}

bool ConsoleMarkerDevices::fullSound() const {
    return dossier_.fullSound == fullSoundWanted;
}

void ConsoleMarkerDevices::playPitFall(int pitCell) {
    orvanel::playPitFall(console_, fullSound(), pitCell);
}

void ConsoleMarkerDevices::playArrival() {
    // Either scene returns the finish time, so a timed run can be scored whichever one played.
    if (dossier_.mazeNumber == finalMaze) {
        finishTime_ = celebrateMaze101(console_);
    } else {
        finishTime_ = orvanel::playArrival(console_, fullSound());
    }
}

}  // namespace orvanel
