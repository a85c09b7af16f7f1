// The machine in a web browser: the cell memory drawn on the page's canvas, the page's key
// events, the speaker through Web Audio, files in memory with the dossier kept in the browser's
// storage, and the hand-over by starting the other program's module on the same page.
#pragma once

#include <functional>
#include <string>

#include "console/machine.h"
#include "console/web/cell_picture.h"

namespace orvanel::web {

class WebMachine : public Machine {
  public:
    WebMachine();
    ~WebMachine() override;
    WebMachine(const WebMachine&) = delete;
    WebMachine& operator=(const WebMachine&) = delete;

    void attachDisplay(const DisplayState& display) override { cells_ = &display; }
    bool isMonochrome() override { return true; }
    void presentDisplay() override;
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
    void whenEndedFromOutside(std::function<void()> work) override {
        leavingWork_ = std::move(work);
    }

    // The page is being left or hidden, and may be gone before the program runs again: the
    // program's work for an end from outside, done now, while the program waits. Whether the
    // program had such work.
    bool pageLeft();
    // The machine of the program running on the page, if one runs.
    static WebMachine* running() { return running_; }

  private:
    void paintIfDue(Instant at);
    void paint(Instant at);
    // A message presented before a file operation stays until its time is up before the next
    // screen replaces it.
    void letMessageBeRead();
    Instant nextPaint() const { return std::max(nextFrame_, messageShownUntil_); }
    // What a key changed is painted at once, even in the frame of a blink just painted (the
    // browser shows both in its next frame); other changes wait for the next frame.
    Instant paintDue() const { return keyTaken_ ? messageShownUntil_ : nextPaint(); }
    const DisplayState& shownState() const { return cells_ ? *cells_ : blank_; }

    static WebMachine* running_;
    double startMs_;  // the page's clock at the machine's start
    const DisplayState* cells_ = nullptr;
    DisplayState blank_;
    CellPicture picture_;
    DisplayState lastPainted_;
    bool paintedOnce_ = false;
    Instant nextFrame_{0};
    std::optional<Instant> blinkDue_;  // when the picture last painted changes by itself
    Instant messageShownUntil_{0};
    bool keyTaken_ = false;  // a key was taken since the last paint
    std::function<void()> leavingWork_;
    bool leaving_ = false;  // the work for leaving runs: nothing may wait or draw
};

}  // namespace orvanel::web
