/*
 * Turns print statements into character and attribute bytes in the cell memory attached to the
 * machine. Items become text, and their characters go one by one through putCharacter, which
 * carries out control codes and hands the rest to writeGlyph; full rows and line ends meet in
 * lineEnd, which scrolls when needed. printWithinRow bypasses that path and writes cells itself.
 * Rows and columns count from 1, byte offsets from 0. The current attribute colours only what is
 * written or blanked after it is set.
 */
#include "console/text_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>

#include "console/machine.h"
#include "console/number_text.h"
#include "console/run_error.h"
#include "console/tone_output.h"

namespace orvanel {

namespace {

namespace code {
constexpr std::uint8_t bell = 7;
constexpr std::uint8_t tab = 9;
constexpr std::uint8_t lineFeed = 10;
constexpr std::uint8_t formFeed = 12;
constexpr std::uint8_t carriageReturn = 13;
constexpr std::uint8_t cursorRight = 28;
constexpr std::uint8_t cursorLeft = 29;
constexpr std::uint8_t blank = 32;
}  // namespace code

constexpr int tabStop = 8;
constexpr int blinkingForeground = 16;
constexpr std::uint8_t blinkBit = 128;
constexpr char fieldMark = '#';
constexpr char overflowMark = '%';

void requireInRange(int value, int first, int last) {
    if (value < first || value > last) {
        throw RunError(errorCode::illegalFunctionCall);
    }
}

// The field's text: the value rounded to a whole number, "-" in front when negative.
std::string wholeNumberDigits(double value) {
    // Halves round away from zero, 2.5 to 3 and -2.5 to -3; infinities and NaN stay what they are
    // and are refused next.
    double rounded = std::round(value);
    if (!std::isfinite(rounded)) {
        throw RunError(errorCode::overflow);
    }
    // A value such as -0.4 rounds to negative zero, which "%.0f" would print as "-0"; it compares
    // equal to 0 and is caught here.
    if (rounded == 0) {
        return "0";
    }
    // The largest double has 309 digits before the point, so sign and terminator fit as well.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", rounded);
    return text;
}

}  // namespace

TextScreen::TextScreen(Machine& machine, ToneOutput& tones) : machine_(machine), tones_(tones) {
    clear();
    machine_.attachDisplay(display_);
}

int TextScreen::offsetOf(int row, int column) const {
    // Two bytes a cell, so the same place moves with the width: row 2, column 3 is 160 + 4 = 164
    // at 80 columns, but 80 + 4 = 84 at 40.
    return 2 * display_.width * (row - 1) + 2 * (column - 1);
}

void TextScreen::blankRow(int row) {
    for (int column = 1; column <= display_.width; ++column) {
        int offset = offsetOf(row, column);
        display_.cells[offset] = code::blank;
        display_.cells[offset + 1] = attribute_;
    }
}

bool TextScreen::isMonochrome() {
    return machine_.isMonochrome();
}

void TextScreen::clear() {
    // At 40 columns the rows cover only the first 2000 bytes; this zeroes the rest too.
    display_.cells.fill(0);
    for (int row = 1; row <= screenSize::rows; ++row) {
        blankRow(row);
    }
    display_.cursorRow = 1;
    display_.cursorColumn = 1;
}

void TextScreen::setCursor(std::optional<int> row, std::optional<int> column,
                           std::optional<int> visible) {
    // Row and column are both checked before either is stored, so a refused column leaves the
    // cursor's row as it was.
    if (row) {
        requireInRange(*row, 1, screenSize::rows);
    }
    if (column) {
        requireInRange(*column, 1, display_.width);
    }
    display_.cursorRow = row.value_or(display_.cursorRow);
    display_.cursorColumn = column.value_or(display_.cursorColumn);
    if (visible) {
        display_.cursorVisible = *visible != 0;
    }
}

void TextScreen::setColor(int foreground, std::optional<int> background) {
    // An omitted background keeps the one given last. Foreground 18 on background 4 gives 2 + 64,
    // and 128 for blinking: 194.
    background_ = background.value_or(background_);
    int value = (foreground & 15) + 16 * (background_ & 7);
    if (foreground >= blinkingForeground) {
        value += blinkBit;
    }
    attribute_ = static_cast<std::uint8_t>(value);
}

void TextScreen::setWidth(int columns) {
    if (columns != screenSize::wideColumns && columns != screenSize::narrowColumns) {
        throw RunError(errorCode::illegalFunctionCall);
    }
    if (columns == display_.width || machine_.isMonochrome()) {
        return;
    }
    display_.width = columns;
    // Cell offsets depend on the width, so the old contents would land in the wrong places, and
    // the cursor could stand beyond column 40.
    clear();
}

void TextScreen::print(std::initializer_list<PrintItem> items, LineEnd lineEnd) {
    for (const PrintItem& item : items) {
        printItem(item);
    }
    if (lineEnd == LineEnd::yes) {
        this->lineEnd();
    }
}

void TextScreen::printAt(int row, int column, std::initializer_list<PrintItem> items) {
    locate(row, column);
    print(items);
}

void TextScreen::printItem(const PrintItem& item) {
    std::visit(
        [this](auto value) {
            if constexpr (std::is_same_v<decltype(value), std::string_view>) {
                printText(value);
            } else if constexpr (std::is_same_v<decltype(value), char>) {
                putCharacter(static_cast<std::uint8_t>(value));
            } else {
                printNumber(numberText(value) + " ");
            }
        },
        item);
}

// Keeps a number on one row where it can: at column 78 of 80 there is room for 3 characters, so "
// 5 " stays and " 12 " moves to the next row. The blank after the number counts. At column 1 a new
// row would gain nothing.
void TextScreen::printNumber(const std::string& text) {
    int room = display_.width - display_.cursorColumn + 1;
    if (static_cast<int>(text.size()) > room && display_.cursorColumn != 1) {
        lineEnd();
    }
    printText(text);
}

void TextScreen::printText(std::string_view text) {
    for (char c : text) {
        putCharacter(static_cast<std::uint8_t>(c));
    }
}

// Only the first run of "#" is the field; later ones are copied as they stand. "###" gives " 12"
// for 12.4 and "%1234" for 1234. A minus sign takes up one place of the field.
std::string TextScreen::formattedText(std::string_view format, double value) {
    auto fieldStart = format.find(fieldMark);
    if (fieldStart == std::string_view::npos) {
        throw RunError(errorCode::illegalFunctionCall);
    }
    auto fieldEnd = format.find_first_not_of(fieldMark, fieldStart);
    fieldEnd = fieldEnd == std::string_view::npos ? format.size() : fieldEnd;
    const std::size_t fieldWidth = fieldEnd - fieldStart;

    std::string digits = wholeNumberDigits(value);
    std::string text(format.substr(0, fieldStart));
    if (digits.size() <= fieldWidth) {
        text += std::string(fieldWidth - digits.size(), ' ') + digits;
    } else {
        text += overflowMark + digits;
    }
    return text + std::string(format.substr(fieldEnd));
}

void TextScreen::printFormatted(std::string_view format, double value, LineEnd lineEnd) {
    printText(formattedText(format, value));
    if (lineEnd == LineEnd::yes) {
        this->lineEnd();
    }
}

void TextScreen::printWithinRow(std::string_view text) {
    for (char c : text) {
        int offset = offsetOf(display_.cursorRow, display_.cursorColumn);
        display_.cells[offset] = static_cast<std::uint8_t>(c);
        display_.cells[offset + 1] = attribute_;
        // Returning before the cursor moves avoids both wrap and scroll; a further call overwrites
        // this last cell.
        if (display_.cursorColumn == display_.width) {
            return;
        }
        ++display_.cursorColumn;
    }
}

void TextScreen::putCharacter(std::uint8_t character) {
    switch (character) {
        // Each of the two ends a line by itself, so CR followed by LF ends two.
        case code::carriageReturn:
        case code::lineFeed:
            lineEnd();
            break;
        case code::bell:
            tones_.beep();
            break;
        case code::formFeed:
            clear();
            break;
        case code::cursorRight:
            display_.cursorColumn = std::min(display_.cursorColumn + 1, display_.width);
            break;
        case code::cursorLeft:
            // Moving left goes back to the end of the row above and stops at row 1, column 1;
            // moving right never leaves its row.
            if (display_.cursorColumn > 1) {
                --display_.cursorColumn;
            } else if (display_.cursorRow > 1) {
                --display_.cursorRow;
                display_.cursorColumn = display_.width;
            }
            break;
        case code::tab:
            // Writes at least one blank: from column 9 the cursor goes on to 17. A wrap at the
            // row's end puts it in column 1, which is a stop too, so the loop ends there.
            do {
                writeGlyph(code::blank);
            } while ((display_.cursorColumn - 1) % tabStop != 0);
            break;
        default:
            writeGlyph(character);
    }
}

void TextScreen::writeGlyph(std::uint8_t character) {
    int offset = offsetOf(display_.cursorRow, display_.cursorColumn);
    display_.cells[offset] = character;
    display_.cells[offset + 1] = attribute_;
    if (display_.cursorColumn == display_.width) {
        // On purpose: the wrap comes at once, so a full row ended by a line end leaves an empty
        // row.
        lineEnd();
    } else {
        ++display_.cursorColumn;
    }
}

void TextScreen::lineEnd() {
    display_.cursorColumn = 1;
    // The cursor gets to row 25 only by being placed there. A line end on that row scrolls the
    // rows above and brings the cursor up to row 24.
    if (display_.cursorRow >= screenSize::scrollingRows) {
        scrollUp();
        display_.cursorRow = screenSize::scrollingRows;
    } else {
        ++display_.cursorRow;
    }
}

void TextScreen::scrollUp() {
    const int rowBytes = 2 * display_.width;
    auto first = display_.cells.begin();
    // Rows 2 to 24 move up by one; copying forwards is right for this overlap, as the target lies
    // before the source. At 80 columns bytes 160 to 3839 go to 0 to 3679, and row 25, from 3840
    // on, is not touched.
    std::copy(first + rowBytes, first + rowBytes * screenSize::scrollingRows, first);
    blankRow(screenSize::scrollingRows);
}

void TextScreen::refuseArgument() {
    throw RunError(errorCode::illegalFunctionCall);
}

}  // namespace orvanel
