// The real machine: the cell memory shown on the terminal, keys decoded from the terminal's
// bytes, the speaker through ALSA, the clocks, and the hand-over by replacing the process.
#pragma once

#include <chrono>
#include <ctime>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/machine.h"
#include "console/terminal/background_query.h"
#include "console/terminal/curses_display.h"
#include "console/terminal/display.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/signal_watch.h"
#include "console/terminal/speaker.h"
#include "console/terminal/terminal_modes.h"

namespace orvanel::terminal {

struct TerminalConnection {
    int inFd = 0;
    int outFd = 1;
    int reportFd = 2;                // where the end's report goes, once the terminal is back
    SignalWatch* signals = nullptr;  // none: signals are left alone
    bool sound = true;
    bool screenHeld = false;  // the program before left the terminal in the alternate screen
    int logFd = -1;           // where stderr goes while the screen is held; none: left alone
};

// Tells the program started next that the screen is held for it.
inline constexpr const char* screenHeldVariable = "ORVANEL_SCREEN_HELD";
// Tells it the terminal's background, so that it need not ask again.
inline constexpr const char* backgroundVariable = "ORVANEL_BACKGROUND";
// And whether it answered for colour 255 of its palette.
inline constexpr const char* paletteVariable = "ORVANEL_FULL_PALETTE";

class TerminalMachine : public Machine {
  public:
    explicit TerminalMachine(TerminalConnection connection);
    ~TerminalMachine() override;  // gives the terminal back
    TerminalMachine(const TerminalMachine&) = delete;
    TerminalMachine& operator=(const TerminalMachine&) = delete;

    void attachDisplay(const DisplayState& display) override { cells_ = &display; }
    bool isMonochrome() override { return display_->showsClasses(); }
    void presentDisplay() override;
    std::optional<KeyPress> takeKey() override;
    void soundSquareWave(std::uint16_t divisor, Instant from) override;
    void silenceSpeaker(Instant from) override;
    TimeOfDay timeOfDay() override;
    Instant now() override;
    void waitUntil(Instant deadline) override;
    void attendToSignals() override;
    bool flushToDisk(const std::string& path) override;
    OpenedFile openToRead(const std::filesystem::path& path) override;
    bool programExists(std::string_view name) override;
    void startProgram(std::string_view name) override;
    [[noreturn]] void endProgram(int exitStatus, std::string_view report) override;
    void whenEndedFromOutside(std::function<void()> work) override {
        endedFromOutside_ = std::move(work);
    }

    // Sends what changed now, whatever the frame timing.
    void bringDisplayUpToDate();

  private:
    // Takes the terminal's background and palette from the program before, if it handed them.
    bool takeHandedOverColours();
    // Asks the terminal's background and palette; the answers are taken in with the keys.
    void askTerminalColours();
    // Feeds bytes that are keys to the decoder.
    void feedKeys(std::string_view bytes);
    // The time for answers is up: what is held is keys, and what came is adopted.
    // When the answers stop being waited for: later for an answer that has begun.
    Instant answersSettleAt() const;
    void settleAnswers(Instant now);
    // Shows the screen as the answers say: where they change the terminal type curses works or
    // the colour of dark cells, curses is set up again for the screen already shown, and the
    // whole screen is drawn again.
    void adoptAnswers();
    // Tells the signal watch how to give this display's terminal back from a signal handler.
    void prepareForSignals();
    // Sound is set up at the first wait once the first screen is out, or at the first tone if
    // that comes first.
    void startSound();
    // A terminal smaller than the screen is asked once to grow, at the start.
    void askToGrow();
    // While the size notice hides the screen, the machine's clock stands still and no wait
    // ends; keys wait too.
    void waitWhileHidden();
    Instant nextPaint() const;
    void paintIfDue(Instant now);
    // A message presented before a file operation stays until its time is up before the next
    // screen replaces it.
    void letMessageBeRead();
    // Waits for a key's bytes or a signal, the timeout at most (none: for ever), and takes in
    // what the input has.
    void waitForInputOrSignal(const timespec* timeout);
    // Reads the input after a poll said so, or ends the program if it can no longer be read.
    void takeInput(short revents);
    void readInput(Instant now);
    // A lone Esc is the Esc key once no sequence has followed it in time.
    void settleEscape(Instant now);
    void takeDecoded();
    void watchSignals();
    bool inForeground() const;
    // Gives the terminal back, waiting for it to take the output, or for one that stopped
    // reading without waiting: the modes at once, and what it takes at once of the screen.
    enum class TerminalOutput { waitedFor, abandoned };
    void giveTerminalBack(TerminalOutput output = TerminalOutput::waitedFor);
    // Whether the terminal takes output within a moment: one that stopped reading does not.
    bool terminalTakesOutput() const;
    // Takes the terminal again after a start that failed.
    void takeTerminalAgain();
    [[noreturn]] void endForLostTerminal();
    // Gives the terminal back, does the program's work for an end from outside where the signal
    // asks for it, and ends as the signal ends a process.
    [[noreturn]] void endFromOutside(int signal, bool programWorkDone);
    [[noreturn]] void finish(int exitStatus, std::string_view report);

    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
    std::optional<Clock::time_point> hiddenSince_;
    Clock::duration hiddenFor_{0};
    TerminalConnection connection_;
    TerminalModes modes_;
    std::unique_ptr<Display> display_;
    Background background_ = Background::unknown;
    bool fullPalette_ = false;                // the terminal answered for colour 255 of its palette
    std::string terminalName_;                // as TERM names it
    CursesDisplay::Setting displaySetting_;   // how the curses display was set up, if it is one
    std::optional<TerminalAnswers> answers_;  // while they are waited for
    Instant answersDeadline_{0};
    std::string
        terminalNote_;  // why the terminal could only be given plain lines, if it could not be used
    const DisplayState* cells_ = nullptr;
    DisplayState blank_;
    KeyDecoder decoder_;
    std::vector<KeyPress> decoded_;
    std::deque<KeyPress> keys_;
    Instant escapeDelay_;
    std::optional<Instant> escapeDeadline_;
    Instant nextFrame_{0};
    DisplayState lastPainted_;
    bool paintedOnce_ = false;
    std::optional<Instant> blinkDue_;
    Instant messageShownUntil_{0};  // when a blinking cell of the painted screen changes
    std::unique_ptr<Speaker> speaker_;
    bool givenBack_ = false;
    std::function<void()> endedFromOutside_;
};

}  // namespace orvanel::terminal
