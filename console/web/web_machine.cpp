/*
 * Joins the program to the page: the functions at the top call into Module.orvanelPage, the
 * exported C functions let the page call back, and WebMachine stands between them. Calls that
 * await suspend the program while the page keeps running. presentDisplay() paints at once, while
 * waitUntil() paints only when the screen changed or a blink is due and sleeps in between. Both go
 * through paint(), which records what was shown and when it next changes. startProgram() and
 * endProgram() paint a last time and then suspend for good.
 */
#include "console/web/web_machine.h"

#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

#include "console/file_replacement.h"
#include "console/message_floor.h"
#include "console/web/browser_key.h"

// The page's side of the machine: Module.orvanelPage, given to each program's module when the
// page starts it (orvanel.js).

// clang-format off
EM_JS(double, page_clock_ms, (), { return Module.orvanelPage.clock(); });
EM_JS(void, page_draw_cell, (int row, int column, int rowWidth, int glyph, int ink, int paper,
                             int marks), {
    Module.orvanelPage.drawCell(row, column, rowWidth, glyph, ink, paper, marks);
});
// The cells are a view of the program's memory, not a copy. Its 4000 bytes are 25 rows of 80 cells
// at two bytes each, passed whole at width 40 too.
EM_JS(void, page_presented, (const void* cells, int row, int column, int visible, int lit,
                             int width), {
    Module.orvanelPage.presented(HEAPU8.subarray(cells, cells + 4000), row, column, visible != 0,
                                 lit != 0, width);
});
EM_ASYNC_JS(void, page_show_now, (), { await Module.orvanelPage.showNow(); });
EM_JS(int, page_take_key, (), { return Module.orvanelPage.takeKey(); });
EM_JS(int, page_keys_waiting, (), { return Module.orvanelPage.keysWaiting() ? 1 : 0; });
EM_ASYNC_JS(void, page_wait, (double ms), { await Module.orvanelPage.wait(ms); });
EM_ASYNC_JS(void, page_pause, (double ms), { await Module.orvanelPage.pause(ms); });
// This promise never settles, so the program stays suspended here.
EM_ASYNC_JS(void, page_stay_ended, (), { await new Promise(() => {}); });
EM_JS(void, page_speaker, (int divisor, double atMs), {
    Module.orvanelPage.speaker(divisor, atMs);
});
// Local time as hundredths of a second since midnight: 01:02:03.45 gives 372345, which timeOfDay()
// takes apart again.
EM_JS(int, page_clock_of_day, (), {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 100 +
           Math.floor(now.getMilliseconds() / 10);
});
// slice() copies the bytes, because the vector behind them is gone once flushToDisk() returns.
EM_JS(int, page_store_file, (const char* name, const void* bytes, int length), {
    return Module.orvanelPage.storeFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
});
EM_JS(int, page_program_exists, (const char* name), {
    return Module.orvanelPage.programExists(UTF8ToString(name)) ? 1 : 0;
});
EM_JS(void, page_start_program, (const char* name), {
    Module.orvanelPage.startProgram(UTF8ToString(name));
});
EM_JS(void, page_end_program, (int status, const char* report), {
    Module.orvanelPage.endProgram(status, UTF8ToString(report));
});
// clang-format on

// The page maps its key events through this, at the moment they happen, so that it knows at once
// whether the game takes the key (and the browser must not act on it).
namespace {
constexpr std::size_t keyTextRoom = 64;
char keyText[keyTextRoom];
constexpr int noKey = -1;
constexpr int scanShift = 8;
}  // namespace

extern "C" {
// The page must put the key's value here, ending in a zero byte, before it calls orvanel_key_of().
// There is one buffer for all events, so each must be mapped before the next is written.
EMSCRIPTEN_KEEPALIVE char* orvanel_key_text() {
    return keyText;
}
EMSCRIPTEN_KEEPALIVE int orvanel_key_of(int ctrl, int alt, int meta) {
    // Forces an end within the buffer, so that reading the text can't run past it.
    keyText[keyTextRoom - 1] = '\0';
    auto press = orvanel::web::keyPressOf({keyText, ctrl != 0, alt != 0, meta != 0});
    if (!press) {
        return noKey;
    }
    // The character goes in the low byte and the scan code in the next: character 0 with scan code
    // 72 gives 18432. The result is never negative, so it can't be mistaken for noKey. takeKey()
    // unpacks the same layout.
    return press->character | (press->scanCode << scanShift);
}
// The page calls this when it is left or hidden.
EMSCRIPTEN_KEEPALIVE int orvanel_page_left() {
    auto* machine = orvanel::web::WebMachine::running();
    return machine != nullptr && machine->pageLeft() ? 1 : 0;
}
}

namespace orvanel::web {

namespace {

constexpr Instant frameLength = std::chrono::microseconds(16667);
// Outside the range of a 16-bit divisor, so no tone can be taken for it.
constexpr int silence = -1;
constexpr int underlineMark = 1;
constexpr int hundredthsPerSecond = 100;
constexpr int secondsPerMinute = 60;
constexpr int minutesPerHour = 60;
constexpr int byteMask = 0xFF;
constexpr int storedWhole = 0;  // what the page's storeFile answers
constexpr int storageFull = 1;

double millisecondsOf(Instant instant) {
    return std::chrono::duration<double, std::milli>(instant).count();
}

bool sameState(const DisplayState& a, const DisplayState& b) {
    return a.cells == b.cells && a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn &&
           a.cursorVisible == b.cursorVisible && a.width == b.width;
}

}  // namespace

WebMachine* WebMachine::running_ = nullptr;

WebMachine::WebMachine() : startMs_(page_clock_ms()) {
    running_ = this;
}

WebMachine::~WebMachine() {
    // A machine built later may have taken the place; only its own pointer is cleared.
    if (running_ == this) {
        running_ = nullptr;
    }
}

// Instants count from the machine's construction. Times given to the speaker get startMs_ added
// back: instant 250 ms with a start at 1000 ms is 1250 ms on the page's clock.
Instant WebMachine::now() {
    return std::chrono::duration_cast<Instant>(
        std::chrono::duration<double, std::milli>(page_clock_ms() - startMs_));
}

TimeOfDay WebMachine::timeOfDay() {
    int hundredths = page_clock_of_day();
    int seconds = hundredths / hundredthsPerSecond;
    return TimeOfDay{seconds / (secondsPerMinute * minutesPerHour),
                     seconds / secondsPerMinute % minutesPerHour, seconds % secondsPerMinute,
                     hundredths % hundredthsPerSecond};
}

std::optional<KeyPress> WebMachine::takeKey() {
    int key = page_take_key();
    if (key == noKey) {
        return std::nullopt;
    }
    // Lets paintDue() pass over the frame limit until the next paint clears this.
    keyTaken_ = true;
    return KeyPress{static_cast<std::uint8_t>(key & byteMask),
                    static_cast<std::uint8_t>((key >> scanShift) & byteMask)};
}

void WebMachine::soundSquareWave(std::uint16_t divisor, Instant from) {
    page_speaker(divisor, startMs_ + millisecondsOf(from));
}

void WebMachine::silenceSpeaker(Instant from) {
    page_speaker(silence, startMs_ + millisecondsOf(from));
}

void WebMachine::paint(Instant at) {
    const DisplayState& state = shownState();
    picture_.update(state, at, [](int row, int column, int rowWidth, const DrawnCell& cell) {
        int marks = cell.underlined ? underlineMark : 0;
        page_draw_cell(row, column, rowWidth, static_cast<int>(cell.glyph),
                       static_cast<int>(cell.ink), static_cast<int>(cell.paper), marks);
    });
    page_presented(state.cells.data(), state.cursorRow, state.cursorColumn,
                   state.cursorVisible ? 1 : 0, CellPicture::cursorLit(state, at) ? 1 : 0,
                   state.width);
    // The rest is what waitUntil() and paintIfDue() decide by: the state to compare with, the
    // earliest next frame and the next blink.
    lastPainted_ = state;
    paintedOnce_ = true;
    keyTaken_ = false;
    nextFrame_ = at + frameLength;
    blinkDue_ = picture_.nextChange(state, at);
}

void WebMachine::paintIfDue(Instant at) {
    if (at < paintDue()) {
        return;
    }
    const DisplayState& state = shownState();
    // A blink changes the picture while the state stays equal, so it has to be asked about
    // separately.
    bool blinkDue = blinkDue_ && at >= *blinkDue_;
    if (paintedOnce_ && !blinkDue && sameState(state, lastPainted_)) {
        return;
    }
    paint(at);
}

void WebMachine::waitUntil(Instant deadline) {
    for (;;) {
        Instant at = now();
        paintIfDue(at);
        // Tested after the paint, so a deadline already past still lets a due change appear. The
        // key isn't taken here; it waits for takeKey().
        if (page_keys_waiting() != 0 || at >= deadline) {
            return;
        }
        const DisplayState& state = shownState();
        Instant wake = deadline;
        // An unpainted change wakes the loop when painting is allowed. Otherwise a blink does, but
        // not before the next paint is allowed, or the loop would spin without painting. Painted
        // at 100 ms with the cursor visible and a deadline of 500 ms, it sleeps 60 ms, to the flip
        // at 160 ms.
        if (!paintedOnce_ || !sameState(state, lastPainted_)) {
            wake = std::min(wake, paintDue());
        } else if (blinkDue_) {
            wake = std::min(wake, std::max(*blinkDue_, nextPaint()));
        }
        // The page resumes the program at the instant, or at once when a key arrives.
        page_wait(millisecondsOf(std::max(wake - at, Instant{0})));
    }
}

// Holds the program only if a different screen is about to replace the one shown. While leaving_
// is set it must return at once, since that work can't be suspended.
void WebMachine::letMessageBeRead() {
    if (leaving_ || !paintedOnce_ || sameState(shownState(), lastPainted_)) {
        return;
    }
    // Keys that arrive meanwhile wait for the program.
    for (Instant at = now(); at < messageShownUntil_; at = now()) {
        page_pause(millisecondsOf(messageShownUntil_ - at));
    }
}

void WebMachine::presentDisplay() {
    if (leaving_) {
        return;  // the page is going: nothing is drawn
    }
    letMessageBeRead();
    // Read after the hold, so the blink phase and the new message's time count from the real
    // moment of drawing.
    Instant at = now();
    paint(at);
    page_show_now();  // the page draws what the canvas holds before the program goes on
    messageShownUntil_ = messageShownUntil(shownState(), at);
}

bool WebMachine::pageLeft() {
    if (!leavingWork_ || leaving_) {
        return false;
    }
    // Keeps a second call from starting the work again and stops presentDisplay() from drawing or
    // waiting within it. It is reset afterwards because a page that was only hidden may go on, and
    // the work stays set for the next time.
    leaving_ = true;
    try {
        leavingWork_();
    } catch (...) {
        // the page goes all the same
    }
    leaving_ = false;
    return true;
}

bool WebMachine::flushToDisk(const std::string& path) {
    auto target = replacedBy(path);
    if (!target) {
        return true;  // only replacements are kept beyond the program
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without the end-of-file bit, and is
    // reported here rather than stored as empty.
    if (!file && !file.eof()) {
        errno = EIO;
        return false;
    }
    // The bytes come from `path`, but the name is that of the file it replaces, without
    // directories.
    std::string name = target->filename().string();
    int stored = page_store_file(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    if (stored != storedWhole) {
        // storage that is full or refused reads as a full or a write-protected disk
        errno = stored == storageFull ? ENOSPC : EROFS;
        return false;
    }
    return true;
}

bool WebMachine::programExists(std::string_view name) {
    // A string_view need not end in a zero byte, which the page's UTF8ToString relies on, hence
    // the copy.
    return page_program_exists(std::string(name).c_str()) != 0;
}

void WebMachine::startProgram(std::string_view name) {
    // The screen stays as it is until the next program draws.
    letMessageBeRead();
    paint(now());
    leavingWork_ = nullptr;  // the dossier is written: the next program keeps it
    page_start_program(std::string(name).c_str());
    // Keeps the noreturn promise even if the suspended call came back.
    for (;;) {
        page_stay_ended();
    }
}

void WebMachine::endProgram(int exitStatus, std::string_view report) {
    letMessageBeRead();
    paint(now());
    // From here pageLeft() finds no work and answers false, although the machine still counts as
    // running.
    leavingWork_ = nullptr;
    // Already a time on the page's clock, so startMs_ isn't added.
    page_speaker(silence, page_clock_ms());
    page_end_program(exitStatus, std::string(report).c_str());
    for (;;) {
        page_stay_ended();
    }
}

}  // namespace orvanel::web
