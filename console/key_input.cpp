#include "console/key_input.h"

#include <algorithm>

#include "console/key_codes.h"
#include "console/machine.h"
#include "console/run_error.h"
#include "console/tone_output.h"

namespace orvanel {

namespace {
// In the order of their trappable keys.
constexpr std::array<std::uint8_t, 4> cursorKeyScans = {scanCode::up, scanCode::left,
                                                        scanCode::right, scanCode::down};

// The trappable key of a scan code, or 0. The scan code alone decides, whatever the character.
int trappableKey(std::uint8_t scan) {
    if (scan >= scanCode::f1 && scan < scanCode::f1 + scanCode::functionKeys) {
        return scan - scanCode::f1 + 1;
    }
    auto cursor = std::find(cursorKeyScans.begin(), cursorKeyScans.end(), scan);
    if (cursor != cursorKeyScans.end()) {
        return trapKey::up + static_cast<int>(cursor - cursorKeyScans.begin());
    }
    return 0;
}

// The keypad's digits with Num Lock on reach the machine as plain digits, which could come from
// the top row as well: while a cursor key is trapped, the digit printed on it counts as that key.
constexpr std::array<std::uint8_t, 4> cursorKeyDigits = {'8', '4', '6', '2'};

int cursorKeyOfDigit(std::uint8_t character) {
    auto digit = std::find(cursorKeyDigits.begin(), cursorKeyDigits.end(), character);
    if (digit == cursorKeyDigits.end()) {
        return 0;
    }
    return trapKey::up + static_cast<int>(digit - cursorKeyDigits.begin());
}

void checkKey(int key, int lowest) {
    if (key < lowest || key > trapKey::count) {
        throw RunError(errorCode::illegalFunctionCall);
    }
}
}  // namespace

KeyInput::KeyInput(Machine& machine, const ErrorState& errors, ToneOutput& tones)
    : machine_(machine), errors_(errors), tones_(tones) {
    tones_.setKeyIntake([this] { takeArrivals(); });
}

KeyInput::~KeyInput() {
    tones_.setKeyIntake(nullptr);
}

std::string KeyInput::poll() {
    takeArrivals();
    if (buffer_.empty()) {
        return {};
    }
    std::string key = std::move(buffer_.front());
    buffer_.pop_front();
    return key;
}

void KeyInput::flush() {
    takeArrivals();
    buffer_.clear();
}

bool KeyInput::eventsDue() const {
    return !due_.empty() && !errors_.running;
}

void KeyInput::takeArrivals() {
    while (auto press = machine_.takeKey()) {
        arrive(*press);
    }
}

void KeyInput::arrive(const KeyPress& press) {
    int key = trappableKey(press.scanCode);
    if (key == 0 && press.scanCode == 0) {
        int digitKey = cursorKeyOfDigit(press.character);
        if (digitKey != 0 && trap(digitKey).state != TrapState::off) {
            key = digitKey;
        }
    }
    if (key != 0 && trap(key).state != TrapState::off) {
        Trap& t = trap(key);
        if (!t.pending) {
            t.pending = true;
            if (t.state == TrapState::on && t.handler) {
                due_.push_back(key);
            }
        }
        return;
    }
    if (press.character == keyCode::breakKey) {
        tones_.silence();
    }
    if (buffer_.size() >= bufferSize) {
        return;  // a full buffer loses the key
    }
    // On purpose, a trappable key reaches the poll as its extended key whatever its character.
    if (key != 0 || press.character == 0) {
        buffer_.push_back(std::string{'\0', static_cast<char>(press.scanCode)});
    } else {
        buffer_.push_back(std::string(1, static_cast<char>(press.character)));
    }
}

void KeyInput::makeDue(int key) {
    Trap& t = trap(key);
    if (t.pending && t.state == TrapState::on && t.handler &&
        std::find(due_.begin(), due_.end(), key) == due_.end()) {
        due_.push_back(key);
    }
}

void KeyInput::dropDue(int key) {
    due_.erase(std::remove(due_.begin(), due_.end(), key), due_.end());
}

template <typename Change>
void KeyInput::forKeys(int key, Change change) {
    checkKey(key, trapKey::all);
    takeArrivals();  // presses that came before the change meet the state they came in
    if (key == trapKey::all) {
        for (int k = 1; k <= trapKey::count; ++k) {
            change(k);
        }
    } else {
        change(key);
    }
}

void KeyInput::setKeyHandler(int key, KeyHandler handler) {
    checkKey(key, 1);
    takeArrivals();
    trap(key).handler = std::move(handler);
    if (trap(key).handler) {
        makeDue(key);
    } else {
        dropDue(key);  // an event without a handler stays pending until one is bound
    }
}

void KeyInput::trapOn(int key) {
    forKeys(key, [this](int k) {
        trap(k).state = TrapState::on;
        makeDue(k);
    });
}

void KeyInput::trapOff(int key) {
    forKeys(key, [this](int k) {
        trap(k).state = TrapState::off;
        trap(k).pending = false;
        dropDue(k);
    });
}

TrapState KeyInput::trapState(int key) const {
    checkKey(key, 1);
    return traps_[static_cast<std::size_t>(key - 1)].state;
}

std::optional<HandlerStep> KeyInput::deliverOldest() {
    int key = due_.front();
    due_.pop_front();
    Trap& t = trap(key);
    t.pending = false;
    t.state = TrapState::stopped;
    KeyHandler handler = t.handler;  // the handler may bind another in its place
    // On purpose, a handler that raises an error never returns here and leaves its key Stopped.
    HandlerStep step = handler();
    if (t.state == TrapState::stopped) {
        t.state = TrapState::on;
        makeDue(key);
    }
    if (step == resumeInterrupted) {
        return std::nullopt;
    }
    return step;
}

void KeyInput::endTrapping() {
    for (Trap& t : traps_) {
        t = Trap{};
    }
    due_.clear();
}

}  // namespace orvanel
