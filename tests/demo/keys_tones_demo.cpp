// A small program for a real terminal: plays the fanfare and the error tune through the speaker and
// shows the trapped cursor keys arriving as events, or at the poll when their traps are Off.
#include <array>
#include <string>

#include "console/key_input.h"
#include "console/pass_clock.h"
#include "console/terminal/run_on_terminal.h"
#include "console/text_screen.h"
#include "console/tone_output.h"

namespace orvanel {
namespace {

constexpr std::string_view fanfare =
    "t230l4o1mncmsc9c9c9mnfo2mncmsc9c9c9mnft115o3mncmsc9c9c9mnfa3o4f1t32n0";
constexpr std::string_view errorTune = "l4mnt130o3caf";
// Indexed by key number minus trapKey::up, so the names must stay in the order of the trap keys.
constexpr std::array<std::string_view, 4> arrowNames = {"up", "left", "right", "down"};
// The four arrows take rows 8 to 11, one each, clear of the state and poll rows.
constexpr int eventRow = 8;
constexpr int pollRow = 14;
constexpr int stateRow = 6;
constexpr std::uint8_t escape = 27;

// Joins the key, tone and screen parts on one machine. Waiting for a key lets trapped arrows run
// onArrow; the keys that waitForKey returns are shown and, if they are single characters, tried as
// commands.
class KeysTonesDemo {
  public:
    explicit KeysTonesDemo(Machine& machine)
        : machine_(machine),
          tones_(machine),
          screen_(machine, tones_),
          keys_(machine, errors_, tones_),
          clock_(machine, keys_) {}

    // The loop has no exit of its own; Esc leaves it through endProgram.
    void run() {
        screen_.printAt(1, 1, {"Keys and tones"});
        screen_.printAt(3, 1, {"f fanfare   e error tune   b beep   t traps on/off   Esc quit"});
        for (int key = trapKey::up; key <= trapKey::down; ++key) {
            // The key is captured by value, since the loop variable is gone by the time the
            // handler runs.
            keys_.setKeyHandler(key, [this, key] { return onArrow(key); });
        }
        setTraps(true);
        for (;;) {
            std::string key = clock_.waitForKey();
            showPolled(key);
            // A key of two characters is a special key, such as an arrow whose trap is Off, and is
            // no command.
            if (key.size() == 1) {
                command(static_cast<std::uint8_t>(key[0]));
            }
        }
    }

  private:
    HandlerStep onArrow(int key) {
        int index = key - trapKey::up;
        ++events_[static_cast<std::size_t>(index)];
        screen_.printAt(eventRow + index, 1,
                        {"event ", std::string(arrowNames[static_cast<std::size_t>(index)]),
                         events_[static_cast<std::size_t>(index)], "   "});
        return resumeInterrupted;
    }

    void setTraps(bool on) {
        trapsOn_ = on;
        for (int key = trapKey::up; key <= trapKey::down; ++key) {
            on ? keys_.trapOn(key) : keys_.trapOff(key);
        }
        // The blank after On wipes the last letter of an earlier Off.
        screen_.printAt(stateRow, 1, {on ? "arrow traps On " : "arrow traps Off"});
    }

    void showPolled(const std::string& key) {
        std::string shown =
            key.size() == 2 ? "0 and scan code " + std::to_string(static_cast<std::uint8_t>(key[1]))
                            : "character " + std::to_string(static_cast<std::uint8_t>(key[0]));
        // The trailing blanks wipe what a longer line left: the longest text shown has 19
        // characters, the shortest 11.
        screen_.printAt(pollRow, 1, {"polled: ", shown, "          "});
    }

    void command(std::uint8_t character) {
        switch (character) {
            case 'f':
                tones_.play(fanfare);
                break;
            case 'e':
                tones_.play(errorTune);
                break;
            case 'b':
                tones_.beep();
                break;
            case 't':
                setTraps(!trapsOn_);
                break;
            case escape:
                machine_.endProgram(0, "");
            default:
                break;
        }
    }

    // Members are built in this order, whatever the initializer list says: the tones before the
    // screen, the errors and tones before the keys, the keys before the clock.
    Machine& machine_;
    ErrorState errors_;
    ToneOutput tones_;
    TextScreen screen_;
    KeyInput keys_;
    PassClock clock_;
    std::array<int, 4> events_{};
    bool trapsOn_ = false;
};

}  // namespace
}  // namespace orvanel

int main() {
    // The demo lives only for this call and keeps a reference to the machine it is given, so it
    // must not outlast it.
    return orvanel::terminal::runOnTerminal(
        [](orvanel::Machine& machine) { orvanel::KeysTonesDemo(machine).run(); });
}
