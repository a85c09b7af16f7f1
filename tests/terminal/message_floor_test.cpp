// What the screen holds when a file is opened or a program started is on the terminal before the
// work begins, and a message stays long enough to be read before the next screen replaces it.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "console/terminal/terminal_machine.h"
#include "console/text_screen.h"

namespace orvanel::terminal {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Pty {
  public:
    Pty() {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        openpty(&master_, &slave_, nullptr, nullptr, &size);
    }
    ~Pty() {
        close(master_);
        close(slave_);
    }
    TerminalConnection connection() const {
        return TerminalConnection{slave_, slave_, STDERR_FILENO, nullptr, false};
    }
    // What the terminal has been sent so far, without waiting for more.
    std::string sent() {
        std::string text;
        char buffer[8192];
        pollfd watched{master_, POLLIN, 0};
        while (poll(&watched, 1, 0) > 0) {
            ssize_t count = read(master_, buffer, sizeof buffer);
            if (count <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(count));
        }
        return text;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
};

void write(DisplayState& display, int row, const std::string& text) {
    for (std::size_t offset = 0; offset < display.cells.size(); offset += 2) {
        display.cells[offset] = ' ';
        display.cells[offset + 1] = 7;
    }
    for (std::size_t index = 0; index < text.size(); ++index) {
        display.cells[static_cast<std::size_t>(cellOffset(row, 1)) + 2 * index] =
            static_cast<std::uint8_t>(text[index]);
    }
}

TEST(MessageFloor, APresentedMessageIsSentAtOnceAndStaysAQuarterSecond) {
    setenv("TERM", "xterm-256color", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    Pty pty;
    TerminalMachine machine(pty.connection());
    DisplayState display;
    write(display, 1, "first");
    machine.attachDisplay(display);
    machine.waitUntil(machine.now() + 50ms);
    pty.sent();

    write(display, 12, "Hold tight");
    machine.presentDisplay();  // no wait follows: the file operation would begin now
    auto presented = Clock::now();
    EXPECT_NE(pty.sent().find("Hold tight"), std::string::npos) << "not on the terminal yet";

    write(display, 2, "next screen");
    std::string later;
    while (later.find("next screen") == std::string::npos && Clock::now() - presented < 2s) {
        machine.waitUntil(machine.now() + 10ms);
        later += pty.sent();
    }
    auto replaced = Clock::now() - presented;
    EXPECT_NE(later.find("next screen"), std::string::npos);
    EXPECT_GE(replaced, 240ms) << "the message was replaced before it could be read";
    EXPECT_LT(replaced, 1s);

    // a blank screen is no message: the screen after it follows at once
    write(display, 3, "");
    machine.presentDisplay();
    write(display, 4, "after blank");
    auto blankShown = Clock::now();
    machine.waitUntil(machine.now() + 100ms);
    EXPECT_NE(pty.sent().find("after blank"), std::string::npos);
    EXPECT_LT(Clock::now() - blankShown, 200ms);
}

}  // namespace
}  // namespace orvanel::terminal
