#include "console/terminal/curses_display.h"
#include "console/terminal/write_all.h"

#define NCURSES_WIDECHAR 1
#include <fcntl.h>
#include <ncursesw/curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>

#include "console/cell_look.h"
#include "console/cp437_glyphs.h"
#include "console/terminal/grey_pairs.h"
#include "console/terminal/size_notice.h"
#include "console/terminal/terminal_capability.h"

namespace orvanel::terminal {

namespace {

constexpr int neededColumns = 80;
constexpr int neededRows = 25;
// The adapter blinks at about 1.6 Hz: shown for 16 frames of 50 Hz, hidden for 16.
constexpr Instant blinkHalfPeriod = std::chrono::milliseconds(320);
constexpr int longestResent = 4;

FILE* openStream(int fd, const char* mode) {
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (copy < 0) {
        return nullptr;
    }
    FILE* stream = fdopen(copy, mode);
    if (stream == nullptr) {
        close(copy);
    }
    return stream;
}

// Points the stream's descriptor somewhere else, keeping it closed on exec.
void redirect(FILE* stream, int to) {
    dup2(to, fileno(stream));
    fcntl(fileno(stream), F_SETFD, FD_CLOEXEC);
}

}  // namespace

struct CursesDisplay::Screen {
    ~Screen() {
        if (screen != nullptr) {
            delscreen(screen);
        }
        if (out != nullptr) {
            fclose(out);
        }
        if (in != nullptr) {
            fclose(in);
        }
    }
    SCREEN* screen = nullptr;
    FILE* out = nullptr;
    FILE* in = nullptr;
    int outFd = -1;
    attr_t normalAttributes = A_NORMAL;
    attr_t brightAttributes = A_BOLD;
    short normal = 0;
    short bright = 0;
    short dark = 0;
    GreyPairs greys;
};

std::unique_ptr<CursesDisplay> CursesDisplay::open(int inFd, int outFd, const Setting& setting) {
    auto screen = std::make_unique<Screen>();
    screen->out = openStream(outFd, "w");
    screen->in = openStream(inFd, "r");
    if (screen->out == nullptr || screen->in == nullptr) {
        return nullptr;
    }
    screen->outFd = outFd;
    // Taking the terminal over enters the alternate screen, which also saves the cursor. The
    // program before this one left the terminal there; entering it again would save the cursor
    // of that screen over the user's, so what curses sends while it starts goes nowhere.
    int nowhere = setting.screenHeld ? ::open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    if (nowhere >= 0) {
        redirect(screen->out, nowhere);
    }
    screen->screen = newterm(setting.type.c_str(), screen->out, screen->in);
    if (screen->screen != nullptr) {
        set_term(screen->screen);
    }
    if (nowhere >= 0) {
        if (screen->screen != nullptr) {
            doupdate();  // curses enters the alternate screen with its first update
        }
        fflush(screen->out);
        redirect(screen->out, outFd);
        close(nowhere);
    }
    if (screen->screen == nullptr) {
        return nullptr;
    }
    if (nowhere >= 0) {
        winsize size{};
        if (ioctl(outFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
            resizeterm(size.ws_row, size.ws_col);
        }
        clearok(curscr, TRUE);  // the first paint draws everything
        def_shell_mode();       // curses could not read the modes while it started
        def_prog_mode();
    }
    nonl();
    // The keypad is left in the terminal's numeric mode (curses is never asked for keypad(), which
    // would switch it): with Num Lock on every terminal sends its digits as typed, which type
    // digits in the dialogs and steer in a run, and with Num Lock off its arrows.
    typeahead(-1);  // keys are read by the machine; an update is never cut short by them
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    idlok(stdscr, FALSE);
    GreyPairs greys = setUpGreyPairs(setting.darkBackground);
    screen->normal = greys.normal;
    screen->bright = greys.bright;
    screen->dark = greys.dark;
    screen->greys = greys;
    screen->brightAttributes = greys.brightIsBold ? A_BOLD : A_NORMAL;
    screen->normalAttributes = greys.normalIsDim ? A_DIM : A_NORMAL;
    return std::unique_ptr<CursesDisplay>(new CursesDisplay(std::move(screen), setting.utf8));
}

CursesDisplay::CursesDisplay(std::unique_ptr<Screen> screen, bool utf8)
    : screen_(std::move(screen)), utf8_(utf8) {
    if (utf8) {
        frame_ = {U'\u2500', U'\u2502', U'\u250C', U'\u2510', U'\u2514', U'\u2518'};
    }
    for (int code = 0; code < 256; ++code) {
        char32_t glyph = glyphOf(static_cast<std::uint8_t>(code));
        if (!utf8 || wcwidth(static_cast<wchar_t>(glyph)) != 1) {
            glyph = static_cast<char32_t>(asciiGlyphOf(static_cast<std::uint8_t>(code)));
        }
        glyphs_[static_cast<std::size_t>(code)] = glyph;
        looks_[static_cast<std::size_t>(code)] = lookOf(static_cast<std::uint8_t>(code));
    }
}

CursesDisplay::~CursesDisplay() {
    leave();
}

void CursesDisplay::forgetShown() {
    shownValid_ = false;
    windowBehind_ = false;  // the next paint puts every cell in the window
    cursorRow_ = cursorColumn_ = -1;
}

CursesDisplay::Drawn CursesDisplay::drawnCell(std::uint8_t character, std::uint8_t attribute,
                                              bool blinkShown) const {
    const CellLook& look = looks_[attribute];
    Drawn drawn{U' ', A_NORMAL, screen_->dark};
    if (look.kind == CellLook::Kind::dark) {
        return drawn;
    }
    bool visible = !look.blinking || blinkShown;
    if (look.kind == CellLook::Kind::reverse) {
        // the light cell stays; the character's dark shape is what blinks
        drawn.attributes = A_REVERSE;
        drawn.pair = screen_->normal;
        drawn.glyph = visible ? glyphs_[character] : U' ';
        return drawn;
    }
    if (!visible) {
        return drawn;
    }
    drawn.glyph = glyphs_[character];
    drawn.attributes = look.bright ? screen_->brightAttributes : screen_->normalAttributes;
    drawn.pair = look.bright ? screen_->bright : screen_->normal;
    if (look.underlined) {
        drawn.attributes |= A_UNDERLINE;
    }
    return drawn;
}

void CursesDisplay::drawFrame(int top, int left) {
    bool above = top > 0;
    bool below = top + rows < LINES;
    bool before = left > 0;
    bool after = left + neededColumns < COLS;
    auto put = [&](int row, int column, char32_t glyph) {
        wchar_t text[2] = {static_cast<wchar_t>(glyph), 0};
        cchar_t cell;
        setcchar(&cell, text, A_NORMAL, 0, nullptr);
        mvwadd_wch(stdscr, row, column, &cell);
    };
    for (int column = left; column < left + neededColumns; ++column) {
        if (above) {
            put(top - 1, column, frame_.across);
        }
        if (below) {
            put(top + rows, column, frame_.across);
        }
    }
    for (int row = top; row < top + rows; ++row) {
        if (before) {
            put(row, left - 1, frame_.down);
        }
        if (after) {
            put(row, left + neededColumns, frame_.down);
        }
    }
    if (above && before) {
        put(top - 1, left - 1, frame_.topLeft);
    }
    if (above && after) {
        put(top - 1, left + neededColumns, frame_.topRight);
    }
    if (below && before) {
        put(top + rows, left - 1, frame_.bottomLeft);
    }
    if (below && after) {
        put(top + rows, left + neededColumns, frame_.bottomRight);
    }
}

void CursesDisplay::putInWindow(int row, int column, const Drawn& drawn) {
    wchar_t text[2] = {static_cast<wchar_t>(drawn.glyph), 0};
    cchar_t cell;
    setcchar(&cell, text, drawn.attributes, drawn.pair, nullptr);
    mvwadd_wch(stdscr, row, column, &cell);
}

void CursesDisplay::catchWindowUp(int top, int leftMargin, int width) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < width; ++column) {
            putInWindow(row + top, column + leftMargin,
                        shown_[static_cast<std::size_t>(row * width + column)]);
        }
    }
    windowBehind_ = false;
}

bool CursesDisplay::tooSmall() const {
    return LINES < neededRows || COLS < neededColumns;
}

void CursesDisplay::askToGrow() {
    // the window-size control that xterm and the terminals like it accept; others ignore it
    std::string grow = "\x1b[8;" + std::to_string(std::max(LINES, neededRows)) + ";" +
                       std::to_string(std::max(COLS, neededColumns)) + "t";
    fflush(screen_->out);
    [[maybe_unused]] auto written = write(outputFd(), grow.data(), grow.size());
}

bool CursesDisplay::paintNotice(bool& sent) {
    if (!tooSmall()) {
        if (noticeShown_) {
            noticeShown_ = false;
            clearok(curscr, TRUE);
            werase(stdscr);
            forgetShown();
        }
        return false;
    }
    if (noticeShown_ && noticeLines_ == LINES && noticeColumns_ == COLS) {
        return true;  // the notice stays as it is until the size changes
    }
    noticeLines_ = LINES;
    noticeColumns_ = COLS;
    std::string notice = sizeNotice({neededColumns, neededRows}, {COLS, LINES});
    if (cursesBehind_) {
        clearok(curscr, TRUE);
    }
    werase(stdscr);
    wattrset(stdscr, A_NORMAL);
    wmove(stdscr, 0, 0);
    waddstr(stdscr, notice.c_str());
    curs_set(0);
    cursorShown_ = 0;
    updateByCurses();
    noticeShown_ = true;
    forgetShown();
    sent = true;
    return true;
}

void CursesDisplay::resetAttributes() {
    std::string reset;
    writer_.reset(reset);
    fflush(screen_->out);
    writeAll(outputFd(), reset);
}

void CursesDisplay::updateByCurses() {
    if (cursesBehind_) {
        resetAttributes();  // curses takes them to be normal, as its last update left them
    }
    wnoutrefresh(stdscr);
    doupdate();
    cursesBehind_ = false;
    writer_.forget();
}

bool CursesDisplay::drawsCursor() const {
    return screen_->greys.background >= 0;
}

int CursesDisplay::cellUnderCursor(const DisplayState& state, int width) {
    if (state.cursorRow < 1 || state.cursorRow > rows || state.cursorColumn < 1 ||
        state.cursorColumn > width) {
        return -1;
    }
    return (state.cursorRow - 1) * width + state.cursorColumn - 1;
}

CursesDisplay::Drawn CursesDisplay::underCursor(Drawn drawn) const {
    drawn.attributes ^= A_REVERSE;
    if (drawn.pair == screen_->dark) {
        drawn.pair = screen_->normal;  // an empty cell becomes a light block
    }
    return drawn;
}

Pen CursesDisplay::penOf(const Drawn& drawn) const {
    const GreyPairs& greys = screen_->greys;
    Pen pen{static_cast<unsigned>(drawn.attributes), -1, -1};
    if (drawn.pair != 0) {
        pen.foreground = drawn.pair == greys.bright ? greys.brightColour : greys.normalColour;
        pen.background = greys.background;
    }
    return pen;
}

std::string CursesDisplay::glyphBytes(char32_t glyph) const {
    std::string bytes;
    if (!utf8_ || glyph < 0x80) {
        bytes.push_back(static_cast<char>(glyph));
    } else if (glyph < 0x800) {
        bytes.push_back(static_cast<char>(0xC0 | (glyph >> 6)));
        bytes.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
    } else {
        bytes.push_back(static_cast<char>(0xE0 | (glyph >> 12)));
        bytes.push_back(static_cast<char>(0x80 | ((glyph >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
    }
    return bytes;
}

bool CursesDisplay::paint(const DisplayState& state, Instant now) {
    if (left_) {
        return false;
    }

    bool noticeSent = false;
    if (paintNotice(noticeSent)) {
        return noticeSent;
    }
    int width = state.width == 40 ? 40 : neededColumns;
    if (width != shownWidth_) {
        werase(stdscr);
        forgetShown();
        shownWidth_ = width;
    }
    // On a larger terminal the screen sits in the middle, in a plain frame.
    int top = std::max(0, (LINES - rows) / 2);
    int left = std::max(0, (COLS - neededColumns) / 2);
    if (!shownValid_) {
        drawFrame(top, left);
    }
    int leftMargin = left + (neededColumns - width) / 2;  // 40 columns are shown in the middle
    bool blinkShown = (now / blinkHalfPeriod) % 2 == 0;
    bool cursorDrawn = state.cursorVisible && drawsCursor();
    int cursorIndex = cursorDrawn ? cellUnderCursor(state, width) : -1;
    bool changed = !shownValid_;
    // Once the whole screen is up, changes go straight to the terminal.
    bool direct = shownValid_ && writer_.usable();
    std::string sent;
    int lastRow = -1;  // the last cell sent
    int lastColumn = -1;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < width; ++column) {
            int index = row * width + column;
            auto offset = static_cast<std::size_t>(2 * index);
            Drawn drawn = drawnCell(state.cells[offset], state.cells[offset + 1], blinkShown);
            if (index == cursorIndex) {
                drawn = underCursor(drawn);
            }
            if (shownValid_ && shown_[static_cast<std::size_t>(index)] == drawn) {
                continue;
            }
            shown_[static_cast<std::size_t>(index)] = drawn;
            changed = true;
            if (!direct) {
                if (!windowBehind_) {
                    putInWindow(row + top, column + leftMargin, drawn);
                }
                continue;
            }
            // curses' window takes the cells only when curses is to draw again
            windowBehind_ = true;
            // a few unchanged cells between two changes are sent again, which is shorter than
            // moving over them and keeps a line of text whole
            int gap = column - lastColumn - 1;
            if (row == lastRow && gap > 0 && gap <= longestResent) {
                for (int between = lastColumn + 1; between < column && direct; ++between) {
                    const Drawn& kept = shown_[static_cast<std::size_t>(row * width + between)];
                    direct = writer_.cell(row + top, between + leftMargin, penOf(kept),
                                          glyphBytes(kept.glyph), LINES, COLS, sent);
                }
            }
            direct = direct && writer_.cell(row + top, column + leftMargin, penOf(drawn),
                                            glyphBytes(drawn.glyph), LINES, COLS, sent);
            lastRow = row;
            lastColumn = column;
        }
    }
    if (!direct && windowBehind_) {
        catchWindowUp(top, leftMargin, width);
    }
    if (!direct && cursesBehind_) {
        clearok(curscr, TRUE);  // what curses believes is on the terminal is out of date
    }
    shownValid_ = true;
    int visible = state.cursorVisible && !cursorDrawn ? 1 : 0;
    if (visible != cursorShown_) {
        if (curs_set(visible) == ERR && visible == 0) {
            cursorHides_ = false;
        }
        cursorShown_ = visible;
        changed = true;
    }
    int cursorRow = state.cursorRow - 1 + top;
    int cursorColumn = state.cursorColumn - 1 + leftMargin;
    if (!visible && !cursorHides_) {
        // a cursor that cannot be hidden waits in the corner, out of the way
        cursorRow = rows - 1 + top;
        cursorColumn = neededColumns - 1 + left;
    }
    // a cursor drawn by the program keeps the terminal's own at its place, hidden
    if ((visible || cursorDrawn || !cursorHides_) &&
        (changed || cursorRow != cursorRow_ || cursorColumn != cursorColumn_)) {
        wmove(stdscr, cursorRow, cursorColumn);
        if (direct) {
            writer_.moveTo(cursorRow, cursorColumn, sent);
        }
        cursorRow_ = cursorRow;
        cursorColumn_ = cursorColumn;
        changed = true;
    }
    if (changed && direct) {
        fflush(screen_->out);
        writeAll(outputFd(), sent);
        cursesBehind_ = true;
    } else if (changed) {
        updateByCurses();
    }
    return changed;
}

std::optional<Instant> CursesDisplay::nextChange(const DisplayState& state, Instant now) const {
    // A dark cell never blinks, whatever its blink bit says: the board's pits change nothing.
    for (std::size_t offset = 1; offset < state.cells.size(); offset += 2) {
        if (looks_[state.cells[offset]].blinking) {
            return (now / blinkHalfPeriod + 1) * blinkHalfPeriod;
        }
    }
    return std::nullopt;
}

void CursesDisplay::resized() {
    winsize size{};
    if (ioctl(screen_->outFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
    clearok(curscr, TRUE);
    werase(stdscr);
    forgetShown();
    noticeShown_ = false;
}

void CursesDisplay::keepModes() {
    def_prog_mode();
}

std::string CursesDisplay::leaveBytes() const {
    return writer_.resetBytes() + capability("cnorm") + capability("rmcup");
}

void CursesDisplay::leave() {
    if (left_) {
        return;
    }
    left_ = true;
    resetAttributes();  // where there is no alternate screen, the shell writes on in them
    curs_set(1);
    endwin();
    fflush(screen_->out);
}

int CursesDisplay::outputFd() const {
    return fileno(screen_->out);
}

void CursesDisplay::abandon() {
    left_ = true;  // curses is not asked to end, which would wait on the terminal
}

bool CursesDisplay::holdForHandOver() {
    resetAttributes();  // the next program's curses takes them to be normal
    return true;
}

}  // namespace orvanel::terminal
