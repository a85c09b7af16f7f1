// Prints what the game's cell loops cost: a 2000-step fill of the board through pokeByte, a
// 2000-step read back through peekByte, and the neighbour reads of one marker step. Built, not run
// as a test.
#include <chrono>
#include <cstdio>

#include "console/sim/sim_machine.h"
#include "console/text_screen.h"
#include "console/tone_output.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int repeats = 2000;
constexpr int cells = 2000;

template <typename Loop>
double nanosecondsPerRun(Loop loop) {
    auto start = Clock::now();
    for (int i = 0; i < repeats; ++i) {
        loop(i);
    }
    std::chrono::duration<double, std::nano> spent = Clock::now() - start;
    return spent.count() / repeats;
}

}  // namespace

int main() {
    orvanel::sim::SimMachine machine;
    orvanel::ToneOutput tones(machine);
    orvanel::TextScreen screen(machine, tones);

    double fill = nanosecondsPerRun([&](int run) {
        for (int cell = 0; cell < cells; ++cell) {
            screen.pokeByte(2 * cell, 219);
            screen.pokeByte(2 * cell + 1, (cell + run) % 256);
        }
    });
    long sum = 0;
    double read = nanosecondsPerRun([&](int) {
        for (int cell = 0; cell < cells; ++cell) {
            sum += screen.peekByte(2 * cell + 1);
        }
    });
    double neighbours = nanosecondsPerRun([&](int run) {
        int at = orvanel::cellOffset(2 + run % 23, 2 + run % 78) + 1;
        for (int offset : {at - 160, at - 2, at + 2, at + 160, at - 320, at + 320}) {
            if (offset >= 0 && offset < orvanel::DisplayState::cellBytes) {
                sum += screen.peekByte(offset);
            }
        }
    });
    std::printf("fill of 2000 cells:         %8.0f ns\n", fill);
    std::printf("read of 2000 attributes:    %8.0f ns (checksum %ld)\n", read, sum);
    std::printf("neighbour reads of a step:  %8.1f ns\n", neighbours);
    return 0;
}
