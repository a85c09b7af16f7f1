// The console services of one program, all built on its one machine.
#pragma once

#include <filesystem>

#include "console/file_table.h"
#include "console/key_input.h"
#include "console/machine.h"
#include "console/numbers.h"
#include "console/pass_clock.h"
#include "console/run_error.h"
#include "console/text_screen.h"
#include "console/tone_output.h"

namespace orvanel {

struct Console {
    // Data files are looked up in the folder: the current directory unless a test names another.
    explicit Console(Machine& machine, std::filesystem::path folder = ".")
        : machine(machine),
          tones(machine),
          screen(machine, tones),
          keys(machine, errors, tones),
          clock(machine, keys),
          files(machine, std::move(folder)) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    Machine& machine;
    ErrorState errors;
    ToneOutput tones;
    TextScreen screen;
    KeyInput keys;
    PassClock clock;
    FileTable files;
    RandomGenerator random;
};

}  // namespace orvanel
