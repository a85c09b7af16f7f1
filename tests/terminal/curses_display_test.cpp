// The curses display as a terminal shows it: the machine paints into a pseudo-terminal whose
// output a terminal emulator (libvterm) turns back into cells.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>
#include <vterm.h>

#include <clocale>
#include <cstdlib>
#include <thread>

#include "console/terminal/terminal_machine.h"

namespace orvanel::terminal {
namespace {

using namespace std::chrono_literals;

class EmulatedTerminal {
  public:
    EmulatedTerminal() {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        openpty(&master_, &slave_, nullptr, nullptr, &size);
        terminal_ = vterm_new(25, 80);
        vterm_set_utf8(terminal_, 1);
        screen_ = vterm_obtain_screen(terminal_);
        callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            if (prop == VTERM_PROP_CURSORVISIBLE) {
                static_cast<EmulatedTerminal*>(user)->cursorVisible = value->boolean != 0;
            }
            return 1;
        };
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    ~EmulatedTerminal() {
        vterm_free(terminal_);
        close(master_);
        close(slave_);
    }
    TerminalConnection connection() const {
        return TerminalConnection{slave_, slave_, STDERR_FILENO, nullptr, false};
    }
    // Takes in everything the machine has sent.
    void update() {
        char buffer[8192];
        pollfd watched{master_, POLLIN, 0};
        while (poll(&watched, 1, 20) > 0) {
            ssize_t count = read(master_, buffer, sizeof buffer);
            if (count <= 0) {
                return;
            }
            vterm_input_write(terminal_, buffer, static_cast<std::size_t>(count));
        }
    }
    VTermScreenCell cell(int row, int column) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
        return cell;
    }
    VTermPos cursor() const {
        VTermPos position{};
        vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
        return position;
    }
    bool cursorVisible = true;

  private:
    int master_ = -1;
    int slave_ = -1;
    VTerm* terminal_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
};

class CursesScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TERM", "xterm-256color", 1);
        std::setlocale(LC_ALL, "C.UTF-8");
        for (std::size_t offset = 0; offset < display_.cells.size(); offset += 2) {
            display_.cells[offset] = ' ';
            display_.cells[offset + 1] = 7;
        }
    }
    void put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
        auto offset = static_cast<std::size_t>(2 * (display_.width * (row - 1) + column - 1));
        display_.cells[offset] = character;
        display_.cells[offset + 1] = attribute;
    }
    static bool blank(const VTermScreenCell& cell) {
        return cell.chars[0] == 0 || cell.chars[0] == U' ';
    }
    static int foreground(const VTermScreenCell& cell) {
        return VTERM_COLOR_IS_INDEXED(&cell.fg) ? cell.fg.indexed.idx : -1;
    }

    EmulatedTerminal terminal_;
    DisplayState display_;
};

TEST_F(CursesScreen, EveryAttributeClassShowsAsItShould) {
    TerminalMachine machine(terminal_.connection());
    const std::uint8_t attributes[] = {0, 128, 7, 15, 1, 112, 9};
    for (std::size_t index = 0; index < std::size(attributes); ++index) {
        put(1, static_cast<int>(index) + 1, 219, attributes[index]);
    }
    machine.attachDisplay(display_);
    machine.bringDisplayUpToDate();
    terminal_.update();
    for (int column : {1, 2}) {  // dark whatever the character
        EXPECT_TRUE(blank(terminal_.cell(1, column))) << column;
    }
    auto normal = terminal_.cell(1, 3);
    auto bright = terminal_.cell(1, 4);
    EXPECT_EQ(normal.chars[0], U'\u2588');
    EXPECT_EQ(bright.chars[0], U'\u2588');
    EXPECT_NE(foreground(normal), foreground(bright)) << "normal and bright look the same";
    EXPECT_EQ(foreground(bright), 15);
    EXPECT_FALSE(normal.attrs.underline || normal.attrs.reverse);
    EXPECT_TRUE(terminal_.cell(1, 5).attrs.underline);
    EXPECT_EQ(foreground(terminal_.cell(1, 5)), foreground(normal));
    EXPECT_TRUE(terminal_.cell(1, 6).attrs.reverse);
    EXPECT_TRUE(terminal_.cell(1, 7).attrs.underline);
    EXPECT_EQ(foreground(terminal_.cell(1, 7)), 15);
}

TEST_F(CursesScreen, BlinkingIsDoneByTheProgram) {
    TerminalMachine machine(terminal_.connection());
    put(2, 1, 'B', 141);
    put(2, 2, 'R', 240);
    put(2, 3, 'N', 7);
    machine.attachDisplay(display_);
    bool shown = false;
    bool hidden = false;
    for (auto end = machine.now() + 1s; machine.now() < end;) {
        machine.waitUntil(machine.now() + 40ms);
        terminal_.update();
        (terminal_.cell(2, 1).chars[0] == U'B' ? shown : hidden) = true;
        EXPECT_EQ(terminal_.cell(2, 1).chars[0] == U'B', terminal_.cell(2, 2).chars[0] == U'R');
        EXPECT_TRUE(terminal_.cell(2, 2).attrs.reverse);  // the light cell stays
        EXPECT_EQ(terminal_.cell(2, 3).chars[0], U'N');
    }
    EXPECT_TRUE(shown && hidden);
}

TEST_F(CursesScreen, CursorAndNarrowScreen) {
    TerminalMachine machine(terminal_.connection());
    display_.cursorVisible = true;
    display_.cursorRow = 5;
    display_.cursorColumn = 9;
    machine.attachDisplay(display_);
    machine.bringDisplayUpToDate();
    terminal_.update();
    EXPECT_TRUE(terminal_.cursorVisible);
    EXPECT_EQ(terminal_.cursor().row, 4);
    EXPECT_EQ(terminal_.cursor().col, 8);

    display_.width = 40;  // 40 columns are shown in the middle of the 80
    put(1, 1, 'W', 7);
    put(25, 40, 'E', 7);
    display_.cursorVisible = false;
    machine.bringDisplayUpToDate();
    terminal_.update();
    EXPECT_FALSE(terminal_.cursorVisible);
    EXPECT_EQ(terminal_.cell(1, 21).chars[0], U'W');
    EXPECT_EQ(terminal_.cell(25, 60).chars[0], U'E');
    EXPECT_TRUE(blank(terminal_.cell(1, 1)));
}

}  // namespace
}  // namespace orvanel::terminal
