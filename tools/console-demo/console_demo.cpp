// A look at the console on a real terminal: every attribute class, every glyph, the fanfare and
// the error tune through the speaker, and the trapped arrow keys arriving as events.
#include <array>
#include <string>

#include "common/error_tune.h"
#include "console/console.h"
#include "console/key_codes.h"
#include "console/key_input.h"
#include "console/pass_clock.h"
#include "console/program_hand_over.h"
#include "console/terminal/run_on_terminal.h"
#include "console/text_screen.h"
#include "console/tone_output.h"
#include "game/fanfare.h"

namespace orvanel {
namespace {

// A larger number makes the loop in runDemo look for keys less often.
constexpr long passesBetweenPolls = 50;
constexpr int countsRow = 22;

struct AttributeSample {
    int attribute;
    const char* name;
};

// The samples fill rows 3 to 10, level with the eight rows of the character table on the right.
// The blinking ones have 128 added: 132 is 128 + 4, 240 is 128 + 112.
constexpr std::array<AttributeSample, 8> samples = {{
    {7, "normal (7)"},
    {15, "bright (15)"},
    {1, "underlined (1)"},
    {132, "normal, blinking (132)"},
    {141, "bright, blinking (141)"},
    {240, "reverse, blinking (240)"},
    {112, "reverse (112)"},
    {0, "dark (0): nothing shows"},
}};

// Writes the bytes of each cell directly, so the attribute can be any raw value and the colour set
// on the screen is not used. The loop does not wrap, so the text has to fit in its row.
void writeText(TextScreen& screen, int row, int column, std::string_view text, int attribute) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        int offset = cellOffset(row, column + static_cast<int>(index));
        // Where char is signed, a code above 127 would turn negative without the cast: \xdb would
        // be -37 instead of 219.
        screen.pokeByte(offset, static_cast<unsigned char>(text[index]));
        screen.pokeByte(offset + 1, attribute);
    }
}

void drawPage(Console& console) {
    TextScreen& screen = console.screen;
    screen.showCursor(false);
    screen.setColor(colour::normal);
    screen.clear();
    screen.setColor(colour::bright);
    screen.printAt(1, 3, {"The console on this terminal"});
    screen.setColor(colour::normal);
    for (std::size_t index = 0; index < samples.size(); ++index) {
        int row = 3 + static_cast<int>(index);
        // Three block characters and a space take columns 3 to 6, so the name can start at column
        // 7.
        writeText(screen, row, 3, "\xdb\xdb\xb2 ", samples[index].attribute);
        writeText(screen, row, 7, samples[index].name, samples[index].attribute);
    }
    // every code of the character set, 32 to a row
    for (int code = 0; code < 256; ++code) {
        // Code 219, for example, is 6 * 32 + 27 and lands at row 9, column 67.
        int row = 3 + code / 32;
        int column = 40 + code % 32;
        screen.pokeByte(cellOffset(row, column), code);
        screen.pokeByte(cellOffset(row, column) + 1, 7);
    }
    screen.printAt(13, 3, {"F  the arrival fanfare      E  the error tune"});
    screen.printAt(14, 3, {"Arrow keys are trapped: each press runs its handler."});
    screen.printAt(15, 3, {"Esc  end the demo"});
    screen.printAt(countsRow - 1, 3, {"Events delivered:"});
}

// The names stand in the order of the trap key numbers, as the handlers index the counts by
// distance from the up key. The counts only grow, so a new line is never shorter than the old one
// and covers it completely.
void showCounts(Console& console, const std::array<int, 4>& counts) {
    static constexpr std::array<const char*, 4> names = {"up", "left", "right", "down"};
    std::string line;
    for (std::size_t index = 0; index < counts.size(); ++index) {
        line += std::string(names[index]) + " " + std::to_string(counts[index]) + "   ";
    }
    console.screen.setColor(colour::bright);
    console.screen.printAt(countsRow, 3, {line});
    console.screen.setColor(colour::normal);
}

void runDemo(Machine& machine) {
    Console console(machine);
    drawPage(console);
    std::array<int, 4> counts{};
    showCounts(console, counts);
    // Relies on the four key numbers being consecutive from up to down, which gives the indexes 0
    // to 3.
    for (int key = trapKey::up; key <= trapKey::down; ++key) {
        // The key is captured by value because the loop variable moves on; the console and the
        // counts are captured by reference and live as long as runDemo runs.
        console.keys.setKeyHandler(key, [&console, &counts, key] {
            ++counts[static_cast<std::size_t>(key - trapKey::up)];
            showCounts(console, counts);
            return resumeInterrupted;
        });
        // The trap is switched on only once the handler is in place, so no trapped press can find
        // it missing.
        console.keys.trapOn(key);
    }
    // The loop has no exit of its own; Esc leaves through endProgram.
    for (;;) {
        console.clock.countPasses(passesBetweenPolls);
        // The string need not hold exactly one character, so the Esc test checks its size before
        // reading the first one.
        std::string key = console.keys.poll();
        if (key == "f" || key == "F") {
            console.tones.play(fanfare);
        } else if (key == "e" || key == "E") {
            console.tones.play(errorTune);
        } else if (key.size() == 1 && static_cast<std::uint8_t>(key[0]) == keyCode::escape) {
            console.screen.clear();
            endProgram(console);
        }
    }
}

}  // namespace
}  // namespace orvanel

// Whatever runOnTerminal returns becomes the exit status of the process.
int main() {
    return orvanel::terminal::runOnTerminal(orvanel::runDemo);
}
