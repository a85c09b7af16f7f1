#include "console/terminal/terminal_machine.h"
#include "console/terminal/write_all.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "console/message_floor.h"
#include "console/terminal/bounded_write.h"
#include "console/terminal/curses_display.h"
#include "console/terminal/data_file_open.h"
#include "console/terminal/line_display.h"
#include "console/terminal/program_folder.h"
#include "console/terminal/terminal_kind.h"

namespace orvanel::terminal {

namespace {

constexpr Instant frameLength = std::chrono::microseconds(16667);
constexpr int defaultEscapeDelayMs = 25;
constexpr int longestEscapeDelayMs = 10000;
constexpr std::size_t keyRoom = 4096;  // beyond this, typed keys are lost as in a full buffer
constexpr std::size_t readChunk = 256;
// How long a terminal asked to grow has to do so before the notice shows, and how often its
// size is looked at meanwhile.
constexpr auto growTime = std::chrono::milliseconds(300);
constexpr auto growLook = std::chrono::milliseconds(10);
// How long the terminal's answers are waited for: until then an Esc typed alone may be the
// beginning of an answer, and waits; later answers are no keys all the same.
constexpr std::chrono::milliseconds answerTime(250);
// An answer begun by then may finish this much later, over a slow line or a busy machine, so
// that its rest never comes through as keys.
constexpr std::chrono::milliseconds answerEndTime(1000);

bool utf8Locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

Instant escapeDelayAsSet() {
    int milliseconds = defaultEscapeDelayMs;
    if (const char* text = std::getenv("ESCDELAY")) {
        int value = 0;
        auto end = text + std::strlen(text);
        auto [last, error] = std::from_chars(text, end, value);
        if (error == std::errc{} && last == end && value >= 0 && value <= longestEscapeDelayMs) {
            milliseconds = value;
        }
    }
    return std::chrono::milliseconds(milliseconds);
}

bool sameState(const DisplayState& a, const DisplayState& b) {
    return a.cells == b.cells && a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn &&
           a.cursorVisible == b.cursorVisible && a.width == b.width;
}

timespec timespecOf(Instant span) {
    return timespec{static_cast<time_t>(span.count() / 1'000'000'000),
                    static_cast<long>(span.count() % 1'000'000'000)};
}

}  // namespace

TerminalMachine::TerminalMachine(TerminalConnection connection)
    : connection_(connection),
      modes_(connection.inFd),
      decoder_(utf8Locale()),
      escapeDelay_(escapeDelayAsSet()) {
    bool utf8 = utf8Locale();
    TerminalKind kind = probeTerminal(connection_.outFd);
    terminalName_ = kind.name;
    decoder_ = KeyDecoder(utf8, kind.keys);
    bool asking = false;
    if (kind.known && kind.showsClasses) {
        // The first screen is shown as the description says; the answers come after it.
        if (kind.colours && takeHandedOverColours()) {
            kind.workedAs = workedAsType(kind.name, fullPalette_, connection_.outFd);
        } else {
            asking = kind.colours;
        }
        displaySetting_ = {utf8, connection_.screenHeld, kind.workedAs,
                           background_ == Background::dark};
        display_ = CursesDisplay::open(connection_.inFd, connection_.outFd, displaySetting_);
    }
    if (!display_) {
        asking = false;
        terminalNote_ = refusalNote(kind);
        display_ = std::make_unique<LineDisplay>(connection_.outFd, utf8);
    }
    modes_.enterGameModes();
    display_->keepModes();
    if (asking) {
        askTerminalColours();  // in the game's modes, so that the answers are not echoed
    }
    askToGrow();
    prepareForSignals();
}

bool TerminalMachine::takeHandedOverColours() {
    const char* handedOver = connection_.screenHeld ? std::getenv(backgroundVariable) : nullptr;
    if (handedOver == nullptr) {
        return false;
    }
    background_ = backgroundNamed(handedOver);
    const char* palette = std::getenv(paletteVariable);
    fullPalette_ = palette != nullptr && std::string_view(palette) == "1";
    return true;
}

void TerminalMachine::askTerminalColours() {
    std::string_view questions = TerminalAnswers::questions();
    if (write(connection_.outFd, questions.data(), questions.size()) !=
        static_cast<ssize_t>(questions.size())) {
        return;
    }
    answers_.emplace();
    answersDeadline_ = now() + answerTime;
}

Instant TerminalMachine::answersSettleAt() const {
    return answers_->answering() ? answersDeadline_ + answerEndTime : answersDeadline_;
}

void TerminalMachine::settleAnswers(Instant at) {
    if (!answers_ || at < answersSettleAt()) {
        return;
    }
    std::string keys;
    answers_->stopWaiting(keys);
    adoptAnswers();
    feedKeys(keys);
    if (decoder_.waiting()) {
        escapeDeadline_ = at + escapeDelay_;
    }
}

void TerminalMachine::adoptAnswers() {
    background_ = answers_->background();
    fullPalette_ = answers_->fullPalette();
    answers_.reset();
    CursesDisplay::Setting setting = displaySetting_;
    setting.type = workedAsType(terminalName_, fullPalette_, connection_.outFd);
    setting.darkBackground = background_ == Background::dark;
    if (setting.type == displaySetting_.type &&
        setting.darkBackground == displaySetting_.darkBackground) {
        return;
    }
    setting.screenHeld = true;  // the screen this program took is the one curses takes again
    display_->holdForHandOver();
    display_->abandon();
    display_.reset();
    display_ = CursesDisplay::open(connection_.inFd, connection_.outFd, setting);
    if (!display_) {
        setting = displaySetting_;  // the type the first screen was shown with is there
        setting.screenHeld = true;
        display_ = CursesDisplay::open(connection_.inFd, connection_.outFd, setting);
    }
    if (!display_) {
        display_ = std::make_unique<LineDisplay>(connection_.outFd, setting.utf8);
    }
    displaySetting_ = setting;
    modes_.enterGameModes();
    display_->keepModes();
    prepareForSignals();
    paintedOnce_ = false;
    nextFrame_ = Instant{0};
}

void TerminalMachine::prepareForSignals() {
    if (connection_.signals == nullptr) {
        return;
    }
    if (modes_.valid()) {
        connection_.signals->prepareRestore(connection_.inFd, modes_.users(), connection_.outFd,
                                            display_->leaveBytes());
    }
    connection_.signals->divertWhenStuck(display_->outputFd());
}

void TerminalMachine::startSound() {
    if (connection_.sound && !speaker_ && !givenBack_) {
        speaker_ = std::make_unique<Speaker>(start_);
    }
}

TerminalMachine::~TerminalMachine() {
    giveTerminalBack();
}

Instant TerminalMachine::now() {
    Clock::time_point real = hiddenSince_ ? *hiddenSince_ : Clock::now();
    return std::chrono::duration_cast<Instant>(real - start_) - hiddenFor_;
}

void TerminalMachine::askToGrow() {
    if (connection_.screenHeld || !display_->tooSmall()) {
        return;  // asked once, by the program that took the screen
    }
    display_->askToGrow();
    for (auto until = Clock::now() + growTime; Clock::now() < until && display_->tooSmall();) {
        std::this_thread::sleep_for(growLook);
        display_->resized();
    }
}

void TerminalMachine::waitWhileHidden() {
    hiddenSince_ = Clock::now();
    while (display_->tooSmall()) {
        waitForInputOrSignal(nullptr);  // keys read meanwhile wait for the screen
        watchSignals();
        bringDisplayUpToDate();
    }
    hiddenFor_ += Clock::now() - *hiddenSince_;
    hiddenSince_.reset();
}

TimeOfDay TerminalMachine::timeOfDay() {
    auto wall = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(wall);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto sinceSecond = wall - std::chrono::system_clock::from_time_t(seconds);
    auto hundredths =
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10;
    return TimeOfDay{local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                     static_cast<int>(std::clamp<long long>(hundredths, 0, 99))};
}

std::optional<KeyPress> TerminalMachine::takeKey() {
    if (display_->tooSmall()) {
        return std::nullopt;  // a key acts when its screen can be seen
    }
    if (keys_.empty()) {
        watchSignals();
        pollfd input{connection_.inFd, POLLIN, 0};
        if (poll(&input, 1, 0) > 0) {
            readInput(now());
        }
        settleAnswers(now());
        settleEscape(now());
    }
    if (keys_.empty()) {
        return std::nullopt;
    }
    KeyPress key = keys_.front();
    keys_.pop_front();
    return key;
}

void TerminalMachine::soundSquareWave(std::uint16_t divisor, Instant from) {
    startSound();
    if (speaker_) {
        speaker_->change(divisor, from + hiddenFor_);
    }
}

void TerminalMachine::silenceSpeaker(Instant from) {
    if (speaker_) {
        speaker_->change(std::nullopt, from + hiddenFor_);
    }
}

void TerminalMachine::readInput(Instant at) {
    std::array<char, readChunk> bytes{};
    ssize_t count = read(connection_.inFd, bytes.data(), bytes.size());
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) {
        endForLostTerminal();
    }
    std::string_view taken(bytes.data(), static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    if (answers_) {
        std::string keys;
        answers_->take(taken, keys);
        if (!answers_->waiting()) {
            adoptAnswers();
        }
        feedKeys(keys);
    } else {
        feedKeys(taken);
    }
    if (decoder_.waiting()) {
        escapeDeadline_ = at + escapeDelay_;
    } else {
        escapeDeadline_.reset();
    }
}

void TerminalMachine::feedKeys(std::string_view bytes) {
    for (char byte : bytes) {
        decoder_.feed(static_cast<std::uint8_t>(byte), decoded_);
    }
    takeDecoded();
}

void TerminalMachine::settleEscape(Instant at) {
    if (escapeDeadline_ && at >= *escapeDeadline_) {
        decoder_.timeOut(decoded_);
        escapeDeadline_.reset();
        takeDecoded();
    }
}

void TerminalMachine::takeDecoded() {
    for (const KeyPress& key : decoded_) {
        if (keys_.size() < keyRoom) {
            keys_.push_back(key);
        }
    }
    decoded_.clear();
}

void TerminalMachine::watchSignals() {
    SignalWatch* signals = connection_.signals;
    if (signals == nullptr) {
        return;
    }
    signals->drainWake();
    if (int signal = signals->endingSignal(); signal != 0) {
        // A closed terminal and a kill keep the players' work; the other signals only end.
        endFromOutside(signal, signal == SIGHUP || signal == SIGTERM);
    }
    bool continued = signals->takeContinue() && inForeground();
    if (continued) {
        // The shell set its own modes and wrote its prompt over the screen while it had the
        // terminal: the game's modes back, and the whole screen drawn again.
        modes_.enterGameModes();
    }
    if (signals->takeResize() || continued) {
        display_->resized();
        paintedOnce_ = false;
        nextFrame_ = Instant{0};
    }
}

bool TerminalMachine::inForeground() const {
    // Changing the modes from the background would only stop the program again.
    return tcgetpgrp(connection_.inFd) == getpgrp();
}

Instant TerminalMachine::nextPaint() const {
    return std::max(nextFrame_, messageShownUntil_);
}

void TerminalMachine::paintIfDue(Instant at) {
    const DisplayState& state = cells_ ? *cells_ : blank_;
    if (at < nextPaint()) {
        return;
    }
    bool blinkDue = blinkDue_ && at >= *blinkDue_;
    if (paintedOnce_ && !blinkDue && sameState(state, lastPainted_)) {
        return;
    }
    bool sent = display_->paint(state, at);
    lastPainted_ = state;
    paintedOnce_ = true;
    blinkDue_ = display_->nextChange(state, at);
    // A paint that sent nothing leaves the frame free for the next change, a key's above all.
    if (sent) {
        nextFrame_ = at + frameLength;
    }
}

void TerminalMachine::bringDisplayUpToDate() {
    nextFrame_ = Instant{0};
    paintIfDue(now());
}

void TerminalMachine::letMessageBeRead() {
    const DisplayState& state = cells_ ? *cells_ : blank_;
    if (!paintedOnce_ || sameState(state, lastPainted_)) {
        return;
    }
    while (now() < messageShownUntil_) {
        timespec timeout = timespecOf(messageShownUntil_ - now());
        pollfd signalled{connection_.signals ? connection_.signals->wakeFd() : -1, POLLIN, 0};
        ppoll(&signalled, 1, &timeout, nullptr);
        watchSignals();
    }
}

void TerminalMachine::presentDisplay() {
    letMessageBeRead();
    messageShownUntil_ = Instant{0};
    bringDisplayUpToDate();
    messageShownUntil_ = messageShownUntil(cells_ ? *cells_ : blank_, now());
}

void TerminalMachine::waitUntil(Instant deadline) {
    for (;;) {
        watchSignals();
        Instant at = now();
        settleAnswers(at);
        settleEscape(at);
        paintIfDue(at);
        if (display_->tooSmall()) {
            waitWhileHidden();  // nothing of the program runs while it cannot be seen
            continue;
        }
        if (!keys_.empty() || at >= deadline) {
            return;
        }
        const DisplayState& state = cells_ ? *cells_ : blank_;
        Instant wake = deadline;
        if (escapeDeadline_) {
            wake = std::min(wake, *escapeDeadline_);
        }
        if (answers_ && answers_->holding()) {
            wake = std::min(wake, answersSettleAt());  // an Esc may wait for the answers
        }
        if (!paintedOnce_ || !sameState(state, lastPainted_)) {
            wake = std::min(wake, nextPaint());
        } else if (blinkDue_) {
            wake = std::min(wake, std::max(*blinkDue_, nextPaint()));
        }
        if (paintedOnce_) {
            startSound();  // while the program has nothing else to do
        }
        timespec timeout = timespecOf(std::max(wake - at, Instant{0}));
        waitForInputOrSignal(&timeout);
    }
}

void TerminalMachine::waitForInputOrSignal(const timespec* timeout) {
    std::array<pollfd, 2> watched{
        pollfd{connection_.inFd, POLLIN, 0},
        pollfd{connection_.signals ? connection_.signals->wakeFd() : -1, POLLIN, 0}};
    if (ppoll(watched.data(), watched.size(), timeout, nullptr) > 0) {
        takeInput(watched[0].revents);
    }
}

void TerminalMachine::takeInput(short revents) {
    if (revents == 0) {
        return;
    }
    if ((revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
        endForLostTerminal();  // the input is no longer a terminal we can read
    }
    readInput(now());  // a terminal that hung up reads as its end
}

void TerminalMachine::attendToSignals() {
    watchSignals();
    pollfd input{connection_.inFd, POLLIN, 0};
    if (poll(&input, 1, 0) > 0) {
        takeInput(input.revents);
    }
}

bool TerminalMachine::flushToDisk(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool flushed = fsync(fd) == 0;
    close(fd);
    return flushed;
}

OpenedFile TerminalMachine::openToRead(const std::filesystem::path& path) {
    return openWithoutWaiting(path);
}

bool TerminalMachine::programExists(std::string_view name) {
    return siblingProgram(name).has_value();
}

void TerminalMachine::startProgram(std::string_view name) {
    auto path = siblingProgram(name);
    if (!path) {
        finish(1, "The program \"" + std::string(name) + "\" is missing.");
    }
    // The screen stays as it is, in the alternate screen, until the next program draws.
    letMessageBeRead();
    bringDisplayUpToDate();
    if (speaker_) {
        speaker_->close();
    }
    bool screenHeld = display_->holdForHandOver();
    if (connection_.signals != nullptr) {
        connection_.signals->forgetRestore();
        connection_.signals->holdForNextProgram();
    }
    modes_.restoreUsers();
    if (connection_.reportFd != STDERR_FILENO) {
        dup2(connection_.reportFd, STDERR_FILENO);
    }
    std::string programName(name);
    char* arguments[] = {programName.data(), nullptr};
    if (screenHeld) {
        setenv(screenHeldVariable, "1", 1);
    }
    if (screenHeld && !answers_) {
        setenv(backgroundVariable, std::string(backgroundName(background_)).c_str(), 1);
        setenv(paletteVariable, fullPalette_ ? "1" : "0", 1);
    } else {
        unsetenv(backgroundVariable);  // answers still awaited are asked for again there
        unsetenv(paletteVariable);
    }
    execv(path->c_str(), arguments);
    // There, but not a program that can be started: this one carries on as it was, its stderr
    // on the log again before the sound set-up can print.
    if (connection_.logFd >= 0) {
        dup2(connection_.logFd, STDERR_FILENO);
    }
    takeTerminalAgain();
    if (connection_.signals != nullptr) {
        connection_.signals->releaseHeld();
    }
}

void TerminalMachine::takeTerminalAgain() {
    modes_.enterGameModes();
    display_->keepModes();
    prepareForSignals();
    speaker_.reset();
    startSound();
}

void TerminalMachine::giveTerminalBack(TerminalOutput output) {
    if (givenBack_) {
        return;
    }
    givenBack_ = true;
    // A copy stopped and sent to the background gives the terminal back all the same.
    JobStopsHeldBack fromTheBackground;
    if (speaker_) {
        speaker_->close();
    }
    if (connection_.signals != nullptr) {
        connection_.signals->forgetRestore();
    }
    if (output == TerminalOutput::waitedFor) {
        display_->leave();
        modes_.restoreUsers();
    } else {
        const std::string leave = display_->leaveBytes();
        display_->abandon();
        writeWithinPatience(connection_.outFd, leave.data(), leave.size());
        modes_.restoreUsersAtOnce();
    }
    if (connection_.reportFd != STDERR_FILENO) {
        dup2(connection_.reportFd, STDERR_FILENO);
    }
}

bool TerminalMachine::terminalTakesOutput() const {
    constexpr int patienceMs = 500;  // a terminal that is only slow takes output within it
    pollfd output{connection_.outFd, POLLOUT, 0};
    return poll(&output, 1, patienceMs) > 0 && (output.revents & POLLOUT) != 0;
}

void TerminalMachine::endProgram(int exitStatus, std::string_view report) {
    letMessageBeRead();
    bringDisplayUpToDate();  // the last screen is what stays where there is no alternate screen
    finish(exitStatus, report);
}

void TerminalMachine::finish(int exitStatus, std::string_view report) {
    giveTerminalBack();
    std::string text(report);
    if (!text.empty() && text.back() != '\n') {
        text.push_back('\n');
    }
    if (!terminalNote_.empty()) {
        text += terminalNote_ + "\n";
        exitStatus = exitStatus == 0 ? 1 : exitStatus;
    }
    writeAll(connection_.reportFd, text);
    // Nothing of the program is freed before it ends, so there is nothing to run at exit.
    std::fflush(nullptr);
    _exit(exitStatus);
}

void TerminalMachine::endForLostTerminal() {
    endFromOutside(SIGHUP, true);
}

void TerminalMachine::endFromOutside(int signal, bool programWorkDone) {
    // A terminal that no longer reads would hold every write: its output is abandoned.
    const bool diverted = connection_.signals != nullptr && connection_.signals->outputDiverted();
    giveTerminalBack(!diverted && terminalTakesOutput() ? TerminalOutput::waitedFor
                                                        : TerminalOutput::abandoned);
    if (programWorkDone && endedFromOutside_) {
        auto work = std::move(endedFromOutside_);
        endedFromOutside_ = nullptr;  // the work runs once, whatever it meets
        try {
            work();
        } catch (...) {
            // The program ends by the signal all the same.
        }
    }
    SignalWatch::endBy(signal);
}

}  // namespace orvanel::terminal
