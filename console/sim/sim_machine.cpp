/*
 * Runs a program in virtual time, which moves nowhere but in waitUntil. Scripted keys lie in
 * script_ in order of their instants; a wait advances now_ to the next key or the deadline, and
 * takeKey then hands out what is due. Program ends and starts, and scenarios that run dry, leave
 * as exceptions for the harness to catch.
 */
#include "console/sim/sim_machine.h"

#include <algorithm>

namespace orvanel::sim {

namespace {
constexpr std::chrono::nanoseconds oneDay = std::chrono::hours(24);
}

SimMachine::SimMachine() = default;

void SimMachine::pressAt(Instant at, KeyPress key) {
    // Keys of the same instant keep the order they were added in, so a string pressed at one
    // instant arrives in its own order.
    script_.emplace(at, key);
}

void SimMachine::pressAt(Instant at, std::string_view characters) {
    for (char c : characters) {
        pressAt(at, KeyPress{static_cast<std::uint8_t>(c), 0});
    }
}

void SimMachine::setTimeOfDay(TimeOfDay start) {
    dayStart_ = std::chrono::hours(start.hours) + std::chrono::minutes(start.minutes) +
                std::chrono::seconds(start.seconds) +
                std::chrono::milliseconds(10 * start.hundredths);
}

const DisplayState& SimMachine::display() const {
    return display_ ? *display_ : blank_;
}

std::uint8_t SimMachine::character(int row, int column) const {
    // Each cell is a character byte and then an attribute byte, 160 to a row: row 2, column 3 is
    // at 164, its attribute at 165. Rows and columns count from 1 and are not checked.
    return display().cells[160 * (row - 1) + 2 * (column - 1)];
}

std::uint8_t SimMachine::attribute(int row, int column) const {
    return display().cells[160 * (row - 1) + 2 * (column - 1) + 1];
}

std::string SimMachine::rowText(int row, int first, int last) const {
    std::string text;
    for (int column = first; column <= last; ++column) {
        text.push_back(static_cast<char>(character(row, column)));
    }
    return text;
}

std::optional<KeyPress> SimMachine::takeKey() {
    auto due = script_.begin();
    if (due == script_.end() || due->first > now_) {
        return std::nullopt;
    }
    KeyPress key = due->second;
    script_.erase(due);
    return key;
}

void SimMachine::soundSquareWave(std::uint16_t divisor, Instant from) {
    speakerLog_.push_back({from, divisor});
}

void SimMachine::silenceSpeaker(Instant from) {
    speakerLog_.push_back({from, std::nullopt});
}

TimeOfDay SimMachine::timeOfDay() {
    auto sinceMidnight = (dayStart_ + now_) % oneDay;
    // 3661250 ms make 366125 hundredths, which split into 1 h, 1 min, 1 s and 25 hundredths.
    auto centis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceMidnight).count() / 10;
    return TimeOfDay{static_cast<int>(centis / 360000), static_cast<int>(centis / 6000 % 60),
                     static_cast<int>(centis / 100 % 60), static_cast<int>(centis % 100)};
}

void SimMachine::waitUntil(Instant deadline) {
    // Called before the script is looked at, so a key the observer presses can still end this very
    // wait.
    if (waitObserver_) {
        waitObserver_(*this);
    }
    Instant next = script_.empty() ? Instant::max() : script_.begin()->first;
    // A key already due counts as arriving now: with now at 6 ms, a key at 4 and a deadline of 10,
    // the wait ends at 6.
    Instant until = std::min(deadline, std::max(next, now_));
    // Tested before the script's end and the time limit, so the hang-up also breaks off a wait
    // without deadline. The instant is cleared before the work runs, so that it strikes once.
    if (endFromOutsideAt_ && until >= *endFromOutsideAt_) {
        now_ = std::max(now_, *endFromOutsideAt_);
        endFromOutsideAt_.reset();
        if (endedFromOutside_) {
            endedFromOutside_();
        }
        throw ProgramExit{ProgramExit::Kind::ended, {}, endedFromOutsideStatus, {}};
    }
    // Neither a deadline nor a key is left to end this wait.
    if (until == Instant::max()) {
        throw OutOfScript{now_};
    }
    if (until > timeLimit_) {
        throw OutOfScript{timeLimit_};
    }
    // A deadline already past leaves the clock where it is; time never runs backwards.
    now_ = std::max(now_, until);
}

bool SimMachine::flushToDisk(const std::string&) {
    return !flushesFail_;
}

OpenedFile SimMachine::openToRead(const std::filesystem::path& path) {
    // Each matching open uses up one failure: with times at 2, the third open goes through to the
    // real file.
    if (failedOpens_.times > 0 && path.filename() == failedOpens_.fileName) {
        --failedOpens_.times;
        OpenedFile failed;
        failed.error = failedOpens_.errnoValue;
        return failed;
    }
    return Machine::openToRead(path);
}

bool SimMachine::programExists(std::string_view name) {
    return std::find(programs_.begin(), programs_.end(), name) != programs_.end();
}

void SimMachine::startProgram(std::string_view name) {
    // Recorded before the throw, since nothing after it runs.
    programStarts_.emplace_back(name);
    endedFromOutside_ = nullptr;  // nothing of the program carries over to the next
    throw ProgramExit{ProgramExit::Kind::started, std::string(name), 0, {}};
}

void SimMachine::endProgram(int exitStatus, std::string_view report) {
    endedFromOutside_ = nullptr;
    throw ProgramExit{ProgramExit::Kind::ended, {}, exitStatus, std::string(report)};
}

}  // namespace orvanel::sim
