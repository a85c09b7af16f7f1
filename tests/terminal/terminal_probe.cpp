// A small program for the pseudo-terminal tests: shows a few cells (every control code too), writes
// every key press it takes to the log named by ORVANEL_PROBE_LOG, ends on "q"; with
// ORVANEL_PROBE_HAND_OVER set it first hands over to the program it names (itself:
// "terminal_probe"), and with ORVANEL_PROBE_NOISE it prints that text on stderr, as a library
// might, at its start and after a start that failed.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "console/terminal/run_on_terminal.h"

namespace {

void show(orvanel::DisplayState& display, int row, std::string_view text, std::uint8_t attribute) {
    for (std::size_t column = 0; column < text.size(); ++column) {
        auto offset = static_cast<std::size_t>(160 * (row - 1)) + 2 * column;
        display.cells[offset] = static_cast<std::uint8_t>(text[column]);
        display.cells[offset + 1] = attribute;
    }
}

void probe(orvanel::Machine& machine) {
    const char* logPath = std::getenv("ORVANEL_PROBE_LOG");
    std::ofstream log(logPath ? logPath : "/dev/null", std::ios::app);
    orvanel::DisplayState display;
    for (std::size_t offset = 1; offset < display.cells.size(); offset += 2) {
        display.cells[offset - 1] = ' ';
        display.cells[offset] = 7;
    }
    show(display, 1, "probe ready", 15);
    std::string glyphs;  // the control codes, the house, a full block and a box corner
    for (int code = 0; code < 32; ++code) {
        glyphs.push_back(static_cast<char>(code));
    }
    glyphs += "\x7f\xdb\xc9";
    show(display, 2, glyphs, 7);
    machine.attachDisplay(display);
    log << "monochrome " << machine.isMonochrome() << std::endl;
    const char* noise = std::getenv("ORVANEL_PROBE_NOISE");
    if (noise != nullptr) {
        std::fprintf(stderr, "%s at the start\n", noise);
    }
    if (const char* next = std::getenv("ORVANEL_PROBE_HAND_OVER")) {
        std::string name = next;
        unsetenv("ORVANEL_PROBE_HAND_OVER");
        log << "handing over" << std::endl;
        machine.startProgram(name);
        log << "start failed" << std::endl;
        if (noise != nullptr) {
            std::fprintf(stderr, "%s after the failed start\n", noise);
        }
    }
    for (;;) {
        machine.waitUntil(machine.now() + std::chrono::seconds(5));
        while (auto key = machine.takeKey()) {
            log << int(key->character) << ',' << int(key->scanCode) << std::endl;
            show(display, 3,
                 "key " + std::to_string(key->character) + " " + std::to_string(key->scanCode) +
                     "   ",
                 7);
            if (key->character == 'q') {
                machine.endProgram(0, "probe done");
            }
        }
    }
}

}  // namespace

int main() {
    return orvanel::terminal::runOnTerminal(probe);
}
