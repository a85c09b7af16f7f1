// The text screen: 25 rows of 80 (or 40) character cells, printed through a cursor and read and
// written byte by byte, both ways acting on the one cell memory the machine shows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <variant>

#include "console/display_state.h"

namespace orvanel {

class Machine;
class ToneOutput;

namespace screenSize {
inline constexpr int rows = 25;
inline constexpr int wideColumns = 80;
inline constexpr int narrowColumns = 40;
inline constexpr int scrollingRows = 24;  // row 25 never scrolls
}  // namespace screenSize

// The attribute bytes the programs write, named for how the monochrome display shows them. Two
// show alike, bright and blinking, and differ in colour bits the display does not show.
namespace attribute {
inline constexpr std::uint8_t dark = 0;
inline constexpr std::uint8_t underlined = 1;
inline constexpr std::uint8_t normal = 7;
inline constexpr std::uint8_t bright = 15;
inline constexpr std::uint8_t darkBlinking = 128;
inline constexpr std::uint8_t normalBlinking = 132;
inline constexpr std::uint8_t brightBlinkingGreen = 138;
inline constexpr std::uint8_t brightBlinkingMagenta = 141;
inline constexpr std::uint8_t reverseBlinking = 240;
}  // namespace attribute

// The foreground colours the programs give setColor; from 16 on they blink.
namespace colour {
inline constexpr int underlined = 1;
inline constexpr int normal = 7;
inline constexpr int bright = 15;
inline constexpr int brightBlinkingMagenta = 29;  // attribute 141
}  // namespace colour

// The character byte's offset of the cell at row, column on the 80-column screen; its attribute
// byte is the next one.
constexpr int cellOffset(int row, int column) {
    return 160 * (row - 1) + 2 * (column - 1);
}

// One item of a print statement: a text, one character (a text of one), a 16-bit integer, a single
// or a double-precision value.
using PrintItem = std::variant<std::string_view, char, int, float, double>;

// Whether a print statement ends with a line end.
enum class LineEnd { no, yes };

class TextScreen {
  public:
    // Attaches the cell memory to the machine; the screen starts cleared in attribute 7 with the
    // cursor hidden at row 1, column 1. Character 7 beeps through the tones.
    TextScreen(Machine& machine, ToneOutput& tones);
    TextScreen(const TextScreen&) = delete;
    TextScreen& operator=(const TextScreen&) = delete;

    // Blanks in the current attribute on all 25 rows; cursor to row 1, column 1.
    void clear();
    // Each argument omitted keeps its value; visible 0 hides the cursor. Out of range is error 5.
    void setCursor(std::optional<int> row, std::optional<int> column,
                   std::optional<int> visible = std::nullopt);
    void locate(int row, int column) { setCursor(row, column); }
    void showCursor(bool visible) { setCursor(std::nullopt, std::nullopt, visible ? 1 : 0); }
    // Current attribute (foreground AND 15) + 16 * (background AND 7), plus 128 from foreground 16.
    void setColor(int foreground, std::optional<int> background = std::nullopt);
    // 40 or 80 columns (else error 5); the monochrome screen keeps its 80.
    void setWidth(int columns);
    // The plain text mode with colour enabled: the cell rules stay the same, so nothing changes.
    void selectTextMode() {}
    bool isMonochrome();

    // One print statement.
    void print(std::initializer_list<PrintItem> items, LineEnd lineEnd = LineEnd::no);
    // The cursor to row, column, then one print statement without a line end.
    void printAt(int row, int column, std::initializer_list<PrintItem> items);
    // Literal text, one run of "#", literal text: the value rounded and right-aligned in the field.
    void printFormatted(std::string_view format, double value, LineEnd lineEnd = LineEnd::no);
    // The text printFormatted prints: a field too narrow for the value gets "%" and every digit.
    static std::string formattedText(std::string_view format, double value);
    // For a value read from a file: its characters from the cursor on, each shown as its glyph
    // (none acts as a control), and never beyond the row's last column; the cursor stays on the
    // row, after the last character written or on the last column.
    void printWithinRow(std::string_view text);

    // Direct access to the 4000 bytes of cell memory; an offset outside is error 5.
    std::uint8_t peekByte(int offset) const {
        requireOffset(offset);
        return display_.cells[offset];
    }
    void pokeByte(int offset, int value) {
        requireOffset(offset);
        if (value < 0 || value > 255) {
            refuseArgument();
        }
        display_.cells[offset] = static_cast<std::uint8_t>(value);
    }

    std::uint8_t currentAttribute() const { return attribute_; }
    int cursorRow() const { return display_.cursorRow; }
    int cursorColumn() const { return display_.cursorColumn; }
    bool cursorVisible() const { return display_.cursorVisible; }
    int width() const { return display_.width; }

  private:
    static void requireOffset(int offset) {
        if (offset < 0 || offset >= DisplayState::cellBytes) {
            refuseArgument();
        }
    }
    [[noreturn]] static void refuseArgument();  // error 5
    void printItem(const PrintItem& item);
    void printNumber(const std::string& text);
    void printText(std::string_view text);
    void putCharacter(std::uint8_t code);
    void writeGlyph(std::uint8_t code);
    void lineEnd();
    void scrollUp();
    void blankRow(int row);
    int offsetOf(int row, int column) const;

    Machine& machine_;
    ToneOutput& tones_;
    DisplayState display_;
    std::uint8_t attribute_ = attribute::normal;
    int background_ = 0;
};

}  // namespace orvanel
