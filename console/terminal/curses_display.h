// The cell memory on a full-screen terminal through curses: every code as its glyph, the
// monochrome attribute classes, blinking by the program, the cursor, and only changed cells sent.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "console/cell_look.h"
#include "console/terminal/cell_writer.h"
#include "console/terminal/display.h"

namespace orvanel::terminal {

class CursesDisplay : public Display {
  public:
    struct Setting {
        bool utf8 = true;
        bool screenHeld = false;  // the program before left the terminal in the alternate screen
        std::string type;         // the terminal type curses works it as
        bool darkBackground = false;  // dark cells may show the terminal's own background
    };
    // Takes the terminal over (alternate screen); none when curses cannot work it. A screen
    // held by the program before is already the alternate screen.
    static std::unique_ptr<CursesDisplay> open(int inFd, int outFd, const Setting& setting);
    ~CursesDisplay() override;

    bool showsClasses() const override { return true; }
    bool paint(const DisplayState& state, Instant now) override;
    std::optional<Instant> nextChange(const DisplayState& state, Instant now) const override;
    void resized() override;
    bool tooSmall() const override;
    void askToGrow() override;
    void keepModes() override;
    std::string leaveBytes() const override;
    void leave() override;
    void abandon() override;
    int outputFd() const override;
    bool holdForHandOver() override;

    struct Screen;  // the curses side, kept out of this header

  private:
    struct Drawn {
        char32_t glyph = 0;
        unsigned attributes = 0;
        short pair = 0;
        friend bool operator==(const Drawn&, const Drawn&) = default;
    };
    static constexpr int rows = 25;
    static constexpr int cellCount = DisplayState::cellBytes / 2;

    CursesDisplay(std::unique_ptr<Screen> screen, bool utf8);
    void forgetShown();
    // Whether the terminal is too small, so that the notice hides the screen; `sent` tells
    // whether it was drawn now.
    bool paintNotice(bool& sent);
    Drawn drawnCell(std::uint8_t character, std::uint8_t attribute, bool blinkShown) const;
    Pen penOf(const Drawn& drawn) const;
    // Where the program paints the cells' background itself, the terminal's cursor may be of that
    // very colour (a black cursor of a light terminal on black cells), so the program draws the
    // cursor instead: the cell under it in reverse, the terminal's own hidden.
    bool drawsCursor() const;
    // The index of the cell under the cursor, -1 when it is off the screen.
    static int cellUnderCursor(const DisplayState& state, int width);
    Drawn underCursor(Drawn drawn) const;
    // Puts the terminal's attributes and colours back to normal, whatever the writer set.
    void resetAttributes();
    // Curses brings the terminal up to date with its window, from normal attributes.
    void updateByCurses();
    std::string glyphBytes(char32_t glyph) const;
    // The plain frame around the screen, on the sides where the terminal has room for it.
    void drawFrame(int top, int left);
    // Puts a cell in curses' window, at row and column of the terminal.
    void putInWindow(int row, int column, const Drawn& drawn);
    // Puts every shown cell in curses' window, for an update by curses after cells sent past it.
    void catchWindowUp(int top, int leftMargin, int width);

    struct Frame {
        char32_t across = U'-';
        char32_t down = U'|';
        char32_t topLeft = U'+';
        char32_t topRight = U'+';
        char32_t bottomLeft = U'+';
        char32_t bottomRight = U'+';
    };
    Frame frame_;

    std::unique_ptr<Screen> screen_;
    bool utf8_ = true;
    CellWriter writer_;
    bool cursesBehind_ = false;  // cells were sent past curses since it last drew
    bool windowBehind_ = false;  // and curses' window does not hold them
    std::array<char32_t, 256> glyphs_{};
    std::array<CellLook, 256> looks_{};  // of each attribute byte, taken once for every cell
    std::array<Drawn, cellCount> shown_{};
    bool shownValid_ = false;
    bool noticeShown_ = false;
    int noticeLines_ = 0;
    int noticeColumns_ = 0;
    bool left_ = false;
    int shownWidth_ = 0;
    int cursorShown_ = -1;     // curses cursor visibility last set
    bool cursorHides_ = true;  // the terminal can hide its cursor
    int cursorRow_ = -1;
    int cursorColumn_ = -1;
};

}  // namespace orvanel::terminal
