/*
 * Turns cells into terminal bytes appended to the caller's string, working from a remembered pen
 * and cursor position. Drawing a cell moves first, then sets the pen, then adds the glyph, and the
 * first two send nothing when the memory already matches. That memory holds only while the
 * terminal gets no other output; after any, it must be forgotten, or later cells land in the wrong
 * place or look. Curses must be running before construction, which reads the terminal's
 * description.
 */
#include "console/terminal/cell_writer.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "console/terminal/terminal_capability.h"

namespace orvanel::terminal {

namespace {

std::string withNumbers(const std::string& format, int first, int second = 0) {
    if (format.empty()) {
        return {};
    }
    // The result lies in a buffer that the next call reuses, so it is copied at once.
    const char* text = tiparm(format.c_str(), first, second);
    return text ? std::string(text) : std::string();
}

void keepShortest(std::string& shortest, const std::string& candidate) {
    if (!candidate.empty() && (shortest.empty() || candidate.size() < shortest.size())) {
        shortest = candidate;
    }
}

}  // namespace

CellWriter::CellWriter() {
    cursorAddress_ = capability("cup");
    columnAddress_ = capability("hpa");
    rowAddress_ = capability("vpa");
    cursorLeft_ = capability("cub1");
    cursorRight_ = capability("cuf1");
    normal_ = capability("sgr0");
    bold_ = capability("bold");
    dim_ = capability("dim");
    underline_ = capability("smul");
    reverse_ = capability("rev");
    originalColours_ = capability("op");
    foreground_ = capability("setaf");
    background_ = capability("setab");
    // Such a terminal wraps as soon as its last column is written, which in the bottom row scrolls
    // the screen.
    scrollsAtLastCell_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    bool colours = !foreground_.empty() && !background_.empty() && !originalColours_.empty();
    usable_ = !cursorAddress_.empty() && !normal_.empty() && (colours || !has_colors());
    // a cursor moved left by a backspace must stay on its line
    if (cursorLeft_ != "\b" && cursorLeft_.find('\x1b') == std::string::npos) {
        cursorLeft_.clear();
    }
}

void CellWriter::forget() {
    pen_ = Pen{};
    row_ = column_ = -1;
}

// The position is kept, as these bytes change only how cells look.
void CellWriter::reset(std::string& out) {
    out += resetBytes();
    pen_ = Pen{};
}

std::string CellWriter::resetBytes() const {
    return has_colors() ? normal_ + originalColours_ : normal_;
}

void CellWriter::moveTo(int row, int column, std::string& out) {
    if (row == row_ && column == column_) {
        return;
    }
    std::string move = withNumbers(cursorAddress_, row, column);
    // The shorter moves start from where the cursor is, so they need a known position: from column
    // 9 to 10 of one row, a single step right competes with the full address.
    if (row == row_ && column_ >= 0) {
        keepShortest(move, withNumbers(columnAddress_, column));
        if (column == column_ - 1) {
            keepShortest(move, cursorLeft_);
        }
        if (column == column_ + 1) {
            keepShortest(move, cursorRight_);
        }
    } else if (column == column_ && row_ >= 0) {
        keepShortest(move, withNumbers(rowAddress_, row));
    }
    out += move;
    row_ = row;
    column_ = column;
}

// The reference lasts only until another colour is added to the list, so callers append it at
// once.
const std::string& CellWriter::colourBytes(const std::string& format,
                                           std::vector<ColourBytes>& made, int colour) {
    for (const ColourBytes& colourMade : made) {
        if (colourMade.colour == colour) {
            return colourMade.bytes;
        }
    }
    return made.emplace_back(ColourBytes{colour, withNumbers(format, colour)}).bytes;
}

void CellWriter::setPen(const Pen& pen, std::string& out) {
    if (pen == pen_) {
        return;
    }
    // Going from bold to underline sends the reset and then underline alone.
    if ((pen_.attributes & ~pen.attributes) != 0) {
        out += normal_;  // attributes are turned off all at once, colours with them
        pen_ = Pen{};
    }
    unsigned adding = pen.attributes & ~pen_.attributes;
    if ((adding & A_BOLD) != 0) {
        out += bold_;
    }
    if ((adding & A_DIM) != 0) {
        out += dim_;
    }
    if ((adding & A_UNDERLINE) != 0) {
        out += underline_;
    }
    if ((adding & A_REVERSE) != 0) {
        out += reverse_;
    }
    pen_.attributes = pen.attributes;
    // Resetting one colour resets both: from 7 on 0 to -1 on 0, the background 0 is sent again
    // below.
    bool toOwnColour = (pen.foreground < 0 && pen_.foreground >= 0) ||
                       (pen.background < 0 && pen_.background >= 0);
    if (toOwnColour) {
        out += originalColours_;
        pen_.foreground = pen_.background = -1;
    }
    if (pen.foreground != pen_.foreground) {
        out += colourBytes(foreground_, foregrounds_, pen.foreground);
    }
    if (pen.background != pen_.background) {
        out += colourBytes(background_, backgrounds_, pen.background);
    }
    pen_ = pen;
}

bool CellWriter::cell(int row, int column, const Pen& pen, const std::string& glyph, int height,
                      int width, std::string& out) {
    if (scrollsAtLastCell_ && row == height - 1 && column == width - 1) {
        return false;
    }
    moveTo(row, column, out);
    setPen(pen, out);
    out += glyph;
    // In a width of 80, writing column 79 makes the position unknown, so the next move is a full
    // address.
    column_ = column + 1 < width ? column + 1 : -1;  // at the right edge the cursor waits
    if (column_ < 0) {
        row_ = -1;
    }
    return true;
}

}  // namespace orvanel::terminal
