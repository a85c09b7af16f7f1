// The marker's devices on the console: the trapped cursor keys, the speaker, the counting loop,
// and the scenes of the current maze and sound setting.
#pragma once

#include <string>

#include "game/marker_devices.h"

namespace orvanel {

struct Console;
struct Dossier;

class ConsoleMarkerDevices : public MarkerDevices {
  public:
    ConsoleMarkerDevices(Console& console, const Dossier& dossier)
        : console_(console), dossier_(dossier) {}

    void trapOn(Heading key) override;
    void trapOff(Heading key) override;
    void flushKeys() override;
    void beep() override;
    void stopTone() override;
    std::optional<HandlerStep> countPasses(long passes) override;
    void playPitFall(int pitCell) override;
    // Maze 101 has its finale in place of the blinking goal.
    void playArrival() override;
    // The finish time of the last arrival; a fall leaves it as it was.
    const std::string& finishTime() const { return finishTime_; }

  private:
    bool fullSound() const;

    Console& console_;
    const Dossier& dossier_;
    std::string finishTime_;
};

}  // namespace orvanel
