/*
 * Builds the services as one heap object and then binds the public references to its members, so
 * callers reach each service directly while the Console owns them all.
 */
#include "console/console.h"

#include <utility>

#include "console/file_table.h"
#include "console/key_input.h"
#include "console/machine.h"
#include "console/numbers.h"
#include "console/pass_clock.h"
#include "console/run_error.h"
#include "console/text_screen.h"
#include "console/tone_output.h"

namespace orvanel {

// The services in the order they are built: each one after those it uses.
struct Console::Services {
    Services(Machine& machine, std::filesystem::path folder)
        : tones(machine),
          screen(machine, tones),
          keys(machine, errors, tones),
          clock(machine, keys),
          files(machine, std::move(folder)) {}

    // Declaration order decides the building and, in reverse, the destruction: keys registers
    // itself with tones and withdraws in its destructor, so tones has to outlive it.
    ErrorState errors;
    ToneOutput tones;
    TextScreen screen;
    KeyInput keys;
    PassClock clock;
    FileTable files;
    RandomGenerator random;
};

Console::Console(Machine& machine, std::filesystem::path folder)
    : services_(std::make_unique<Services>(machine, std::move(folder))),
      machine(machine),
      errors(services_->errors),
      tones(services_->tones),
      screen(services_->screen),
      keys(services_->keys),
      clock(services_->clock),
      files(services_->files),
      random(services_->random) {}

// Defined here, where Services is complete, because unique_ptr needs that to delete it.
Console::~Console() = default;

}  // namespace orvanel
