// The keyboard: a buffer of the keys typed, and the fourteen trappable keys whose presses become
// events delivered between two program steps.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "console/handler_step.h"
#include "console/trap_key.h"

namespace orvanel {

class Machine;
class ToneOutput;
struct ErrorState;
struct KeyPress;

using KeyHandler = std::function<HandlerStep()>;

enum class TrapState { off, on, stopped };

class KeyInput {
  public:
    static constexpr std::size_t bufferSize = 15;

    KeyInput(Machine& machine, const ErrorState& errors, ToneOutput& tones);
    ~KeyInput();
    KeyInput(const KeyInput&) = delete;
    KeyInput& operator=(const KeyInput&) = delete;

    // The oldest key typed: empty, one character, or character 0 and the scan code. Never waits.
    std::string poll();
    // Empties the key buffer.
    void flush();

    void setKeyHandler(int key, KeyHandler handler);
    void trapOn(int key);
    void trapOff(int key);
    TrapState trapState(int key) const;

    // Delivers the oldest due event, unless the error handler is running. Returns the step the
    // handler named, or nothing (no event, or the handler resumed the interrupted step).
    std::optional<HandlerStep> dispatchPending() {
        return eventsDue() ? deliverOldest() : std::nullopt;
    }
    // Whether dispatchPending would deliver an event now.
    bool eventsDue() const;
    // Takes in the key presses that have arrived at the machine.
    void takeArrivals();
    // Every key Off, without a handler, with nothing pending.
    void endTrapping();

  private:
    struct Trap {
        TrapState state = TrapState::off;
        bool pending = false;
        KeyHandler handler;
    };

    std::optional<HandlerStep> deliverOldest();
    void arrive(const KeyPress& press);
    void makeDue(int key);
    void dropDue(int key);
    Trap& trap(int key) { return traps_[static_cast<std::size_t>(key - 1)]; }
    template <typename Change>
    void forKeys(int key, Change change);

    Machine& machine_;
    const ErrorState& errors_;
    ToneOutput& tones_;
    std::deque<std::string> buffer_;
    std::array<Trap, trapKey::count> traps_;
    std::deque<int> due_;
};

}  // namespace orvanel
