// The machine in a web browser: the cell memory drawn on the page's canvas, the page's key
// events, the speaker through Web Audio, files in memory with the dossier kept in the browser's
// storage, and the hand-over by starting the other program's module on the same page.
#pragma once

#include <string>

#include "console/machine.h"
#include "console/web/cell_picture.h"

namespace orvanel::web {

class WebMachine : public Machine {
  public:
    WebMachine();

    void attachDisplay(const DisplayState& display) override { cells_ = &display; }
    bool isMonochrome() override { return true; }
    std::optional<KeyPress> takeKey() override;
    void soundSquareWave(std::uint16_t divisor, Instant from) override;
    void silenceSpeaker(Instant from) override;
    TimeOfDay timeOfDay() override;
    Instant now() override;
    void waitUntil(Instant deadline) override;
    bool flushToDisk(const std::string& path) override;
    bool programExists(std::string_view name) override;
    [[noreturn]] void startProgram(std::string_view name) override;
    [[noreturn]] void endProgram(int exitStatus, std::string_view report) override;

  private:
    void paintIfDue(Instant at);
    void paint(Instant at);
    const DisplayState& shownState() const { return cells_ ? *cells_ : blank_; }

    double startMs_;  // the page's clock at the machine's start
    const DisplayState* cells_ = nullptr;
    DisplayState blank_;
    CellPicture picture_;
    DisplayState lastPainted_;
    bool paintedOnce_ = false;
    Instant nextFrame_{0};
    std::optional<Instant> blinkDue_;  // when the picture last painted changes by itself
};

}  // namespace orvanel::web
