// A trapped key acts at once: the cell its handler changes is sent to the terminal at the next
// wait, not held for a later frame, even on a board whose pits have the blink bit set.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <random>

#include "console/console.h"
#include "console/key_input.h"
#include "console/pass_clock.h"
#include "console/pass_length.h"
#include "console/terminal/terminal_machine.h"
#include "console/text_screen.h"

namespace orvanel::terminal {
namespace {

using namespace std::chrono_literals;
constexpr std::uint8_t shade = 178;
constexpr std::uint8_t pit = 128;
constexpr std::uint8_t normal = 7;
constexpr std::uint8_t bright = 15;
// Passes to wait for a key's bytes to cross the pseudo-terminal: seconds, never reached.
constexpr int keyPassLimit = 100000;

// Reads what the terminal has been sent within `wait`; how many bytes.
std::size_t readFor(int master, std::chrono::milliseconds wait) {
    std::size_t count = 0;
    char buffer[8192];
    pollfd watched{master, POLLIN, 0};
    while (poll(&watched, 1, static_cast<int>(wait.count())) > 0) {
        ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        count += static_cast<std::size_t>(got);
    }
    return count;
}

TEST(KeyToScreen, ATrappedKeysCellIsSentAtTheNextWaitOnABoardOfPits) {
    setenv("TERM", "xterm-256color", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    {
        TerminalMachine machine(TerminalConnection{slave, slave, STDERR_FILENO, nullptr, false});
        Console console(machine);
        DisplayState display;
        for (std::size_t offset = 0; offset < display.cells.size(); offset += 2) {
            display.cells[offset] = shade;
            display.cells[offset + 1] = pit;
        }
        auto markerAttribute = static_cast<std::size_t>(cellOffset(12, 40) + 1);
        display.cells[markerAttribute] = normal;
        machine.attachDisplay(display);
        int handled = 0;
        console.keys.setKeyHandler(trapKey::up, [&] {
            display.cells[markerAttribute] =
                display.cells[markerAttribute] == normal ? bright : normal;
            ++handled;
            return resumeInterrupted;
        });
        console.keys.trapOn(trapKey::up);
        machine.waitUntil(machine.now() + 300ms);
        readFor(master, 100ms);  // the first screen

        std::mt19937 random(11);
        for (int press = 0; press < 25; ++press) {
            SCOPED_TRACE(press);
            // The program counts on between the keys, as the step cycle does.
            console.clock.countPasses(
                static_cast<long>(std::chrono::milliseconds(20 + random() % 30) / passLength));
            readFor(master, 20ms);
            ASSERT_EQ(write(master, "\x1b[A", 3), 3);
            const int before = handled;
            for (int pass = 0; handled == before && pass < keyPassLimit; ++pass) {
                console.clock.countPasses(1);
            }
            ASSERT_EQ(handled, before + 1) << "the key never reached its handler";
            machine.waitUntil(machine.now());
            // Nothing of the program runs from here on: what reaches the terminal was sent by
            // then. A key that waited for the next frame would be sent only at a later wait.
            EXPECT_GT(readFor(master, 100ms), 0u) << "the cell was held back";
        }
    }
    close(master);
    close(slave);
}

}  // namespace
}  // namespace orvanel::terminal
