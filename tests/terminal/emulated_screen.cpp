/*
 * Runs a program's output through a libvterm emulator so that tests can ask what it shows. Bytes
 * given to feed change both the screen's cells and the emulator's pen. Characters and looks are
 * then read from the cells, while pen reads the state that the next text would take.
 */
#include "tests/terminal/emulated_screen.h"

#include <vterm.h>

namespace orvanel::terminal {

namespace {

// Rows and columns count from 1 here and from 0 in libvterm, so row 1, column 1 becomes {0, 0}.
VTermScreenCell cellAt(VTermScreen* screen, int row, int column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
    return cell;
}

}  // namespace

void PrintTo(const EmulatedScreen::Look& look, std::ostream* out) {
    *out << (look.bold ? "bold " : "") << (look.underline ? "underlined " : "")
         << (look.reverse ? "reverse " : "") << (look.blink ? "blinking " : "")
         << (look.ownForeground ? "own" : "set") << " foreground, "
         << (look.ownBackground ? "own" : "set") << " background";
}

EmulatedScreen::EmulatedScreen(int rows, int columns) {
    terminal_ = vterm_new(rows, columns);
    vterm_set_utf8(terminal_, 1);
    screen_ = vterm_obtain_screen(terminal_);
    // libvterm wants a screen reset before its first use; the 1 asks for a hard reset, which also
    // clears it.
    vterm_screen_reset(screen_, 1);
}

EmulatedScreen::~EmulatedScreen() {
    // This frees the screen too, since it belongs to the terminal.
    vterm_free(terminal_);
}

void EmulatedScreen::feed(std::string_view bytes) {
    vterm_input_write(terminal_, bytes.data(), bytes.size());
}

void EmulatedScreen::resize(int rows, int columns) {
    vterm_set_size(terminal_, rows, columns);
}

char32_t EmulatedScreen::character(int row, int column) const {
    return cellAt(screen_, row, column).chars[0];
}

EmulatedScreen::Look EmulatedScreen::look(int row, int column) const {
    VTermScreenCell cell = cellAt(screen_, row, column);
    return {cell.attrs.bold != 0,
            cell.attrs.underline != 0,
            cell.attrs.reverse != 0,
            cell.attrs.blink != 0,
            VTERM_COLOR_IS_DEFAULT_FG(&cell.fg),
            VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)};
}

// Underline is read as a number because libvterm keeps its style there, with 0 for none; the other
// attributes are booleans.
EmulatedScreen::Look EmulatedScreen::pen() const {
    const VTermState* state = vterm_obtain_state(terminal_);
    auto attribute = [state](VTermAttr which) {
        VTermValue value{};
        vterm_state_get_penattr(state, which, &value);
        return value;
    };
    VTermValue foreground = attribute(VTERM_ATTR_FOREGROUND);
    VTermValue background = attribute(VTERM_ATTR_BACKGROUND);
    return {
        attribute(VTERM_ATTR_BOLD).boolean != 0,      attribute(VTERM_ATTR_UNDERLINE).number != 0,
        attribute(VTERM_ATTR_REVERSE).boolean != 0,   attribute(VTERM_ATTR_BLINK).boolean != 0,
        VTERM_COLOR_IS_DEFAULT_FG(&foreground.color), VTERM_COLOR_IS_DEFAULT_BG(&background.color)};
}

}  // namespace orvanel::terminal
