// A program's console on the simulated machine, with its files in a fresh folder, and keys typed
// one after another at virtual instants.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/sim/sim_machine.h"
#include "tests/support/scratch_folder.h"

namespace orvanel {

class ConsoleScene {
  public:
    static constexpr std::chrono::milliseconds keyGap{10};

    // Types the keys one after another from the instant on; returns the instant after the last.
    Instant type(Instant from, std::string_view keys) {
        for (char key : keys) {
            machine.pressAt(from, std::string_view(&key, 1));
            from += keyGap;
        }
        return from;
    }
    Instant press(Instant at, KeyPress key) {
        machine.pressAt(at, key);
        return at + keyGap;
    }
    std::string row(int r, int first = 1, int last = 80) const {
        return machine.rowText(r, first, last);
    }

    ScratchFolder folder;
    sim::SimMachine machine;
    Console console{machine, folder.path()};
};

}  // namespace orvanel
