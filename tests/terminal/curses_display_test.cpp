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
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <tuple>

#include "console/terminal/terminal_machine.h"

namespace orvanel::terminal {
namespace {

using namespace std::chrono_literals;

class EmulatedTerminal {
  public:
    explicit EmulatedTerminal(int rows = 25, int columns = 80) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        openpty(&master_, &slave_, nullptr, nullptr, &size);
        terminal_ = vterm_new(rows, columns);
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
    // Reads what the machine sends until `text` is among it, then writes `answer` back as the
    // terminal's own answer.
    void answerOnce(const std::string& text, const std::string& answer) {
        char buffer[8192];
        pollfd watched{master_, POLLIN, 0};
        while (received.find(text) == std::string::npos && poll(&watched, 1, 2000) > 0) {
            ssize_t count = read(master_, buffer, sizeof buffer);
            if (count <= 0) {
                return;
            }
            vterm_input_write(terminal_, buffer, static_cast<std::size_t>(count));
            received.append(buffer, static_cast<std::size_t>(count));
        }
        [[maybe_unused]] auto written = write(master_, answer.data(), answer.size());
    }
    // Writes bytes as the terminal's own: keys typed, or answers.
    void send(const std::string& bytes) {
        [[maybe_unused]] auto written = write(master_, bytes.data(), bytes.size());
    }
    // Lets the machine take in what the terminal sent, once it has arrived.
    void heardBy(TerminalMachine& machine) {
        pollfd arrived{slave_, POLLIN, 0};
        for (int wait = 2000; poll(&arrived, 1, wait) > 0; wait = 20) {
            machine.attendToSignals();
        }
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
            received.append(buffer, static_cast<std::size_t>(count));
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
    std::string received;  // every byte the machine sent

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

    EmulatedTerminal terminal_;
    DisplayState display_;
};

// A light cell's colour as the test names it: a palette index, or red, green and blue.
struct Colour {
    int index = -1;
    std::uint32_t rgb = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

Colour colourOf(const VTermColor& colour) {
    if (VTERM_COLOR_IS_RGB(&colour)) {
        return {-1, (std::uint32_t{colour.rgb.red} << 16) | (std::uint32_t{colour.rgb.green} << 8) |
                        colour.rgb.blue};
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        return {colour.indexed.idx, 0};
    }
    return {};
}

void PrintTo(const Colour& colour, std::ostream* out) {
    if (colour.index >= 0) {
        *out << "index " << colour.index;
    } else {
        *out << "#" << std::hex << colour.rgb;
    }
}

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
    EXPECT_NE(colourOf(normal.fg), colourOf(bright.fg)) << "normal and bright look the same";
    EXPECT_FALSE(normal.attrs.underline || normal.attrs.reverse);
    EXPECT_TRUE(terminal_.cell(1, 5).attrs.underline);
    EXPECT_EQ(colourOf(terminal_.cell(1, 5).fg), colourOf(normal.fg));
    EXPECT_TRUE(terminal_.cell(1, 6).attrs.reverse);
    EXPECT_TRUE(terminal_.cell(1, 7).attrs.underline);
    EXPECT_EQ(colourOf(terminal_.cell(1, 7).fg), colourOf(bright.fg));
}

// Whether the bytes set the faint attribute (SGR 2) anywhere.
bool setsFaint(const std::string& bytes) {
    static const std::regex faint("\x1b\\[([0-9;]*;)?2(;[0-9;]*)?m");
    return std::regex_search(bytes, faint);
}

// Walls and corridors stand apart on every palette: explicit greys where the terminal has 256
// colours or direct colour (or answers for colour 255 of its palette, whatever its description
// says), dark grey and bright white with 16, faint and bold with 8; dark cells on black, since
// this terminal does not say its background is dark. The faint attribute is set both when
// curses draws the whole screen and when changed cells are sent past it.
TEST_F(CursesScreen, NormalAndBrightAreReadableGreysOnEveryPalette) {
    struct Case {
        const char* term;
        const char* colorTerm;
        const char* palette;  // the terminal's answer for colour 255, if any
        Colour normal;
        Colour bright;
        bool brightBold;
        bool normalFaint;
    };
    constexpr const char* answered = "\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\";
    constexpr const char* answeredRxvt = "\x1b]4;255;rgb:eeee/eeee/eeee\x1b";
    const Case cases[] = {
        {"xterm-256color", "", "", {248}, {231}, false, false},
        {"xterm-direct", "", "", {-1, 0xAAAAAA}, {-1, 0xFFFFFF}, false, false},
        {"xterm-256color", "truecolor", "", {-1, 0xAAAAAA}, {-1, 0xFFFFFF}, false, false},
        {"xterm-16color", "", "", {8}, {15}, false, false},
        {"xterm", "", "", {7}, {7}, true, true},
        {"linux", "", "", {7}, {7}, true, false},  // faint drops the colour there
        {"mlterm", "", "", {7}, {7}, true, false},
        {"xterm", "", answered, {248}, {231}, false, false},
        {"xterm-16color", "", answeredRxvt, {248}, {231}, false, false},
        {"mlterm", "", answered, {248}, {231}, false, false},
        {"xterm", "truecolor", answered, {-1, 0xAAAAAA}, {-1, 0xFFFFFF}, false, false},
    };
    for (const Case& c : cases) {
        std::string name =
            std::string(c.term) + " " + c.colorTerm + (*c.palette ? " answered" : "");
        setenv("TERM", c.term, 1);
        setenv("COLORTERM", c.colorTerm, 1);
        EmulatedTerminal terminal;
        std::thread answering([&] {
            std::string answer = std::string(c.palette) + "\x1b[?62;22c";
            terminal.answerOnce("\x1b[c", answer);
        });
        {
            TerminalMachine machine(terminal.connection());
            answering.join();
            terminal.heardBy(machine);
            put(3, 1, 178, 7);
            put(3, 2, 178, 15);
            put(3, 3, 178, 0);
            machine.attachDisplay(display_);
            machine.bringDisplayUpToDate();
            terminal.update();
            auto normal = terminal.cell(3, 1);
            auto bright = terminal.cell(3, 2);
            ASSERT_EQ(normal.chars[0], U'\u2593') << name << ": no description?";
            for (auto [cell, expected] : {std::pair{normal, c.normal}, {bright, c.bright}}) {
                if (expected.index >= 0) {
                    EXPECT_EQ(colourOf(cell.fg), expected) << name;
                    continue;
                }
                // libvterm takes the empty colour space field of the standard's form for the
                // red, so the exact grey is looked for among the bytes
                int grey = static_cast<int>(expected.rgb & 0xFF);
                std::string sequence = "38:2::" + std::to_string(grey) + ":" +
                                       std::to_string(grey) + ":" + std::to_string(grey) + "m";
                EXPECT_NE(terminal.received.find(sequence), std::string::npos) << name;
            }
            EXPECT_FALSE(normal.attrs.bold) << name;
            EXPECT_EQ(bright.attrs.bold != 0, c.brightBold) << name;
            EXPECT_EQ(setsFaint(terminal.received), c.normalFaint) << name << " full screen";
            for (const auto& cell : {normal, bright, terminal.cell(3, 3)}) {
                EXPECT_EQ(colourOf(cell.bg), Colour{0}) << name << " background";
            }
            // a bright cell and then a normal one, sent past curses
            std::size_t sentBefore = terminal.received.size();
            put(5, 1, 178, 15);
            put(5, 2, 178, 7);
            machine.bringDisplayUpToDate();
            terminal.update();
            EXPECT_EQ(setsFaint(terminal.received.substr(sentBefore)), c.normalFaint)
                << name << " changed cells";
            if (c.normal.index >= 0) {
                EXPECT_EQ(colourOf(terminal.cell(5, 2).fg), c.normal) << name;
            }
            EXPECT_FALSE(terminal.cell(5, 2).attrs.bold) << name;
            put(5, 1, ' ', 7);
            put(5, 2, ' ', 7);
        }
        unsetenv("COLORTERM");
    }
}

// A terminal that says its background is dark shows dark cells in that background, so changed
// cells need no background colour; one that is light, or says nothing, shows them on black.
TEST_F(CursesScreen, DarkCellsTakeTheTerminalsBackgroundOnlyWhereItIsDark) {
    struct Case {
        const char* answer;
        bool defaultBackground;
    };
    const Case cases[] = {
        {"\x1b]11;rgb:1e1e/1e1e/2020\a", true},
        {"\x1b]11;rgb:00/00/00\x1b\\", true},
        {"\x1b]11;rgb:0000/0000/0000\x1b", true},  // ended as rxvt-unicode ends its answers
        {"\x1b]11;rgb:ffff/ffff/dddd\x1b\\", false},
        {"\x1b]11;nonsense\a", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EmulatedTerminal terminal;
        // a key typed while the terminal answers is a key like any other
        std::string answer = std::string("x") + c.answer + "\x1b[?62;22c";
        std::thread answering([&] { terminal.answerOnce("\x1b]11;?", answer); });
        TerminalMachine machine(terminal.connection());
        answering.join();
        terminal.heardBy(machine);
        put(4, 1, 178, 7);
        put(4, 2, 'D', 0);
        machine.attachDisplay(display_);
        machine.bringDisplayUpToDate();
        terminal.update();
        for (int column : {1, 2}) {
            auto background = terminal.cell(4, column).bg;
            EXPECT_EQ(VTERM_COLOR_IS_DEFAULT_BG(&background), c.defaultBackground)
                << c.answer << " column " << column;
            if (!c.defaultBackground) {
                EXPECT_EQ(colourOf(background), Colour{0}) << c.answer;
            }
        }
        auto key = machine.takeKey();
        ASSERT_TRUE(key.has_value()) << c.answer;
        EXPECT_EQ(key->character, 'x');
        EXPECT_FALSE(machine.takeKey().has_value()) << "the answer came through as keys";
    }
}

// The first screen is out before the terminal answers. Answers that come later, in pieces with
// pauses longer than the escape delay, or among keys typed meanwhile, change the screen to what
// they say (the greys of 256 colours, dark cells on the terminal's own background) and never
// come through as keys, not even one whose rest comes after the time answers are waited for;
// no key typed among them is lost, an Esc alone included.
TEST_F(CursesScreen, LateAnswersRepaintTheScreenAndAreNeverKeys) {
    struct Case {
        const char* what;
        const char* term;
        std::vector<std::string> pieces;  // sent one after the other, a pause between them
        std::vector<KeyPress> keys;
        Colour normal;  // as shown once the answers are in
        bool ownBackground;
        std::chrono::milliseconds pause = 60ms;  // longer than the escape delay
    };
    const KeyPress a{'a', 0};
    const KeyPress b{'b', 0};
    const KeyPress esc{27, 0};
    const KeyPress up{0, 72};
    const Case cases[] = {
        {"in pieces among keys",
         "xterm",
         {"a\x1b", "]4;255;rgb:eeee/eeee/eeee\x1b\\\x1b]1", "1;rgb:0000/0000/0000\x1b",
          "\\b\x1b[?6", "2;22c\x1b[A"},
         {a, b, up},
         {248},
         true},
        {"ended as rxvt-unicode ends them",
         "xterm",
         {"\x1b]4;255;rgb:eeee/eeee/eeee\x1b", "\x1b]11;rgb:0000/0000/0000\x1b", "\x1b[?1;2c", "a"},
         {a},
         {248},
         true},
        {"an Esc typed before them",
         "xterm-256color",
         {"\x1b", "\x1b]11;rgb:1e1e/1e1e/2020\a\x1b[?62c"},
         {esc},
         {248},
         true},
        {"a light background, and keys after",
         "xterm",
         {"\x1b]11;rgb:ffff/ffff/dddd\x1b\\\x1b[?62;22cab"},
         {a, b},
         {7},
         false},
        {"no answer at all, an Esc typed alone", "xterm-256color", {"\x1b"}, {esc}, {248}, false},
        {"the last answer broken off past the time answers are waited for",
         "xterm-256color",
         {"\x1b]11;rgb:1e1e/1e1e/2020\a\x1b[?6", "2;22ca"},
         {a},
         {248},
         true,
         400ms},
    };
    for (const Case& c : cases) {
        setenv("TERM", c.term, 1);
        EmulatedTerminal terminal;
        TerminalMachine machine(terminal.connection());
        put(3, 1, 178, 7);
        put(3, 2, 'D', 0);
        machine.attachDisplay(display_);
        machine.bringDisplayUpToDate();
        terminal.update();
        ASSERT_NE(terminal.received.find("\x1b]11;?"), std::string::npos) << c.what;
        ASSERT_EQ(terminal.cell(3, 1).chars[0], U'\u2593') << c.what << ": not shown at once";
        std::vector<KeyPress> keys;
        auto takeKeysFor = [&](Instant span) {
            for (Instant end = machine.now() + span; machine.now() < end;) {
                machine.waitUntil(end);
                while (auto key = machine.takeKey()) {
                    keys.push_back(*key);
                }
            }
        };
        for (const std::string& piece : c.pieces) {
            terminal.send(piece);
            takeKeysFor(c.pause);
        }
        takeKeysFor(300ms);  // past the time answers are waited for
        terminal.update();
        EXPECT_EQ(keys, c.keys) << c.what;
        EXPECT_EQ(colourOf(terminal.cell(3, 1).fg), c.normal) << c.what;
        for (int column : {1, 2}) {
            auto background = terminal.cell(3, column).bg;
            EXPECT_EQ(VTERM_COLOR_IS_DEFAULT_BG(&background), c.ownBackground)
                << c.what << " column " << column;
        }
        // what changes afterwards is shown as the answers said
        put(3, 1, 178, 15);
        machine.bringDisplayUpToDate();
        terminal.update();
        EXPECT_EQ(colourOf(terminal.cell(3, 1).fg), c.normal.index == 7 ? Colour{7} : Colour{231})
            << c.what;
        put(3, 1, 178, 7);
    }
}

TEST_F(CursesScreen, ALargerTerminalShowsTheScreenInTheMiddleInAPlainFrame) {
    EmulatedTerminal terminal(30, 100);  // 2 rows above, 3 below, 10 columns on each side
    TerminalMachine machine(terminal.connection());
    put(1, 1, 'A', 7);
    put(25, 80, 'Z', 15);
    display_.cursorVisible = true;
    display_.cursorRow = 5;
    display_.cursorColumn = 9;
    machine.attachDisplay(display_);
    machine.bringDisplayUpToDate();
    terminal.update();
    EXPECT_EQ(terminal.cell(3, 11).chars[0], U'A');
    EXPECT_EQ(terminal.cell(27, 90).chars[0], U'Z');
    EXPECT_EQ(terminal.cell(2, 10).chars[0], U'\u250C');
    EXPECT_EQ(terminal.cell(2, 50).chars[0], U'\u2500');
    EXPECT_EQ(terminal.cell(15, 91).chars[0], U'\u2502');
    EXPECT_EQ(terminal.cell(28, 91).chars[0], U'\u2518');
    EXPECT_TRUE(blank(terminal.cell(1, 1)));
    EXPECT_TRUE(blank(terminal.cell(30, 100)));
    EXPECT_EQ(terminal.cursor().row, 6);
    EXPECT_EQ(terminal.cursor().col, 18);
}

// Changes go straight to the terminal, past curses' window; where the last of them cannot (the
// last cell of a terminal that scrolls when it is written), curses draws the whole screen, and
// the changes sent before it are in its window all the same.
TEST_F(CursesScreen, CursesDrawsTheChangesSentPastItWhenItMustDrawAgain) {
    setenv("TERM", "ansi", 1);  // scrolls when its last cell is written
    TerminalMachine machine(terminal_.connection());
    machine.attachDisplay(display_);
    machine.bringDisplayUpToDate();
    terminal_.update();
    put(1, 1, 'A', 7);
    put(12, 40, 'M', 15);
    put(25, 79, 'Y', 7);
    machine.bringDisplayUpToDate();  // straight to the terminal
    terminal_.update();
    EXPECT_EQ(terminal_.cell(12, 40).chars[0], U'M');
    put(25, 80, 'Z', 7);
    put(1, 2, 'B', 7);
    machine.bringDisplayUpToDate();  // by curses, for the last cell
    terminal_.update();
    put(2, 1, 'C', 7);
    machine.bringDisplayUpToDate();  // straight again
    terminal_.update();
    for (auto [row, column, glyph] : {std::tuple{1, 1, U'A'},
                                      {1, 2, U'B'},
                                      {2, 1, U'C'},
                                      {12, 40, U'M'},
                                      {25, 79, U'Y'},
                                      {25, 80, U'Z'}}) {
        EXPECT_EQ(terminal_.cell(row, column).chars[0], glyph) << row << "," << column;
    }
    EXPECT_TRUE(blank(terminal_.cell(12, 41)));
}

TEST_F(CursesScreen, ACursorThatCannotBeHiddenWaitsInTheCorner) {
    setenv("TERM", "vt100", 1);  // no way to hide the cursor
    EmulatedTerminal terminal;
    TerminalMachine machine(terminal.connection());
    display_.cursorVisible = false;
    display_.cursorRow = 5;
    display_.cursorColumn = 9;
    machine.attachDisplay(display_);
    machine.bringDisplayUpToDate();
    terminal.update();
    EXPECT_EQ(terminal.cursor().row, 24);
    EXPECT_EQ(terminal.cursor().col, 79);
    put(10, 10, 'X', 7);  // a change in the middle, and the cursor goes back to the corner
    machine.bringDisplayUpToDate();
    terminal.update();
    EXPECT_EQ(terminal.cell(10, 10).chars[0], U'X');
    EXPECT_EQ(terminal.cursor().row, 24);
    EXPECT_EQ(terminal.cursor().col, 79);
    display_.cursorVisible = true;
    machine.bringDisplayUpToDate();
    terminal.update();
    EXPECT_EQ(terminal.cursor().row, 4);
    EXPECT_EQ(terminal.cursor().col, 8);
}

// On black cells the terminal's own cursor may be black too (a light terminal's, or one that does
// not say its background), so the program draws it: the cell under it in reverse. Where the cells
// show the terminal's dark background, the terminal's cursor is the one it shows there.
TEST_F(CursesScreen, TheCursorIsSeenOnLightAndDarkTerminals) {
    struct Case {
        const char* answer;
        bool drawn;
    };
    const Case cases[] = {
        {"\x1b]11;rgb:0000/0000/0000\x1b\\", false},
        {"\x1b]11;rgb:ffff/ffff/dddd\x1b\\", true},
        {"", true},
    };
    for (const Case& c : cases) {
        EmulatedTerminal terminal;
        std::string answer = std::string(c.answer) + "\x1b[?62;22c";
        std::thread answering([&] { terminal.answerOnce("\x1b]11;?", answer); });
        TerminalMachine machine(terminal.connection());
        answering.join();
        terminal.heardBy(machine);
        put(6, 20, 'A', 7);
        put(6, 21, 'R', 112);  // a reverse cell
        display_.cursorVisible = true;
        display_.cursorRow = 6;
        display_.cursorColumn = 22;  // an empty cell
        machine.attachDisplay(display_);
        machine.bringDisplayUpToDate();
        terminal.update();
        EXPECT_EQ(terminal.cursorVisible, !c.drawn) << c.answer;
        EXPECT_EQ(terminal.cell(6, 22).attrs.reverse != 0, c.drawn) << c.answer;
        EXPECT_EQ(terminal.cursor().row, 5) << c.answer;
        EXPECT_EQ(terminal.cursor().col, 21) << c.answer;
        for (int column : {20, 21}) {  // the cursor moves on, over text and over a reverse cell
            display_.cursorColumn = column;
            machine.bringDisplayUpToDate();
            terminal.update();
            EXPECT_FALSE(terminal.cell(6, 22).attrs.reverse) << c.answer << " left behind";
            bool reverse = terminal.cell(6, column).attrs.reverse != 0;
            EXPECT_EQ(reverse, (column == 21) != c.drawn) << c.answer << " column " << column;
            EXPECT_EQ(terminal.cell(6, column).chars[0], column == 20 ? U'A' : U'R');
        }
        display_.cursorVisible = false;
        machine.bringDisplayUpToDate();
        terminal.update();
        EXPECT_FALSE(terminal.cursorVisible) << c.answer;
        EXPECT_FALSE(terminal.cell(6, 20).attrs.reverse) << c.answer;
        EXPECT_TRUE(terminal.cell(6, 21).attrs.reverse) << c.answer;
    }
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
    // this terminal does not say its background: the cursor is drawn, the terminal's waits under it
    EXPECT_TRUE(terminal_.cell(5, 9).attrs.reverse);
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
