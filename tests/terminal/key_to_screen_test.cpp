// A trapped key acts at once: the cell its handler changes reaches the terminal within one pass
// plus the write, even on a board whose pits have the blink bit set.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/pass_length.h"
#include "console/terminal/terminal_machine.h"

namespace orvanel::terminal {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::uint8_t shade = 178;
constexpr std::uint8_t pit = 128;
constexpr std::uint8_t normal = 7;
constexpr std::uint8_t bright = 15;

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

TEST(KeyToScreen, ATrappedKeysCellReachesTheTerminalAtOnceOnABoardOfPits) {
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
        console.keys.setKeyHandler(trapKey::up, [&] {
            display.cells[markerAttribute] =
                display.cells[markerAttribute] == normal ? bright : normal;
            return resumeInterrupted;
        });
        console.keys.trapOn(trapKey::up);

        constexpr int presses = 25;
        std::vector<double> delays;
        std::atomic<bool> done{false};
        std::thread player([&] {
            std::mt19937 random(11);
            readFor(master, 300ms);  // the first screen
            for (int press = 0; press < presses; ++press) {
                readFor(master, std::chrono::milliseconds(20 + random() % 30));
                auto written = Clock::now();
                [[maybe_unused]] auto sent = write(master, "\x1b[A", 3);
                pollfd watched{master, POLLIN, 0};
                if (poll(&watched, 1, 500) > 0) {
                    delays.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - written).count());
                }
            }
            done = true;
        });
        while (!done) {
            console.clock.countPasses(static_cast<long>(50ms / passLength));
        }
        player.join();
        ASSERT_EQ(delays.size(), static_cast<std::size_t>(presses)) << "a key's cell never came";
        std::sort(delays.begin(), delays.end());
        // A key that waited for the next frame would take 8 ms on average and up to 17 ms.
        EXPECT_LT(delays[delays.size() / 2], 5.0) << "median of " << presses << " presses";
    }
    close(master);
    close(slave);
}

}  // namespace
}  // namespace orvanel::terminal
