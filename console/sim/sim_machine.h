// The simulated machine: virtual time, key presses scripted at virtual instants, the display and
// the speaker readable by tests, and program starts and ends handed back to the test harness.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/machine.h"

namespace orvanel::sim {

// Thrown by startProgram and endProgram, so that the harness gets control back.
struct ProgramExit {
    enum class Kind { started, ended } kind;
    std::string program;  // the program started, for Kind::started
    int exitStatus = 0;
    std::string report;
};

// Thrown when the program waits for a key that no script will ever press: the scenario is over.
struct OutOfScript {
    Instant at;
};

struct SpeakerChange {
    Instant at;
    std::optional<std::uint16_t> divisor;  // none: silence
    friend bool operator==(const SpeakerChange&, const SpeakerChange&) = default;
};

class SimMachine : public Machine {
  public:
    SimMachine();

    // Script: a key press arriving at a virtual instant (an instant in the past arrives at once).
    void pressAt(Instant at, KeyPress key);
    void pressAt(Instant at, std::string_view characters);
    // The scenario's own reaction: called whenever the program waits, before time moves on.
    void onWait(std::function<void(SimMachine&)> observer) { waitObserver_ = std::move(observer); }
    // The program is ended from outside (a hang-up) when virtual time reaches this instant: its
    // work for that runs, then ProgramExit comes with the status a hang-up gives.
    void endFromOutsideAt(Instant at) { endFromOutsideAt_ = at; }
    static constexpr int endedFromOutsideStatus = 129;
    // The program is given up on when virtual time passes this instant.
    void setTimeLimit(Instant limit) { timeLimit_ = limit; }

    void setMonochrome(bool monochrome) { monochrome_ = monochrome; }
    void setTimeOfDay(TimeOfDay start);  // the time of day at virtual instant 0
    void setInstalledPrograms(std::vector<std::string> names) { programs_ = std::move(names); }
    // A disk whose writes never reach it: every file written fails when it is flushed.
    void setFlushesFail(bool fail) { flushesFail_ = fail; }
    // A disk that breaks off the next `times` opens for reading of the file of that name (its
    // last path component) with the errno value, as a read error or a full file table would.
    void failOpens(std::string fileName, int errnoValue, int times) {
        failedOpens_ = {std::move(fileName), errnoValue, times};
    }

    const DisplayState& display() const;
    std::uint8_t character(int row, int column) const;
    std::uint8_t attribute(int row, int column) const;
    // The characters of one row (columns first to last) as text, bytes unchanged.
    std::string rowText(int row, int first = 1, int last = 80) const;
    const std::vector<SpeakerChange>& speakerLog() const { return speakerLog_; }
    void clearSpeakerLog() { speakerLog_.clear(); }
    const std::vector<std::string>& programStarts() const { return programStarts_; }
    bool keysPending() const { return !script_.empty(); }

    void attachDisplay(const DisplayState& display) override { display_ = &display; }
    bool isMonochrome() override { return monochrome_; }
    std::optional<KeyPress> takeKey() override;
    void soundSquareWave(std::uint16_t divisor, Instant from) override;
    void silenceSpeaker(Instant from) override;
    TimeOfDay timeOfDay() override;
    Instant now() override { return now_; }
    void waitUntil(Instant deadline) override;
    bool flushToDisk(const std::string& path) override;
    OpenedFile openToRead(const std::filesystem::path& path) override;
    bool programExists(std::string_view name) override;
    [[noreturn]] void startProgram(std::string_view name) override;
    [[noreturn]] void endProgram(int exitStatus, std::string_view report) override;
    void whenEndedFromOutside(std::function<void()> work) override {
        endedFromOutside_ = std::move(work);
    }

  private:
    Instant now_{0};
    Instant timeLimit_ = std::chrono::hours(24 * 365);
    std::optional<Instant> endFromOutsideAt_;
    std::function<void()> endedFromOutside_;
    std::multimap<Instant, KeyPress> script_;
    std::function<void(SimMachine&)> waitObserver_;
    const DisplayState* display_ = nullptr;
    DisplayState blank_;
    bool monochrome_ = true;
    bool flushesFail_ = false;
    struct FailedOpens {
        std::string fileName;
        int errnoValue = 0;
        int times = 0;
    } failedOpens_;
    std::chrono::nanoseconds dayStart_ = std::chrono::hours(12);
    std::vector<SpeakerChange> speakerLog_;
    std::vector<std::string> programStarts_;
    std::vector<std::string> programs_ = {"game", "`Orvanel"};
};

}  // namespace orvanel::sim
