// Both programs in turn on one simulated machine and one folder, as on the players' machine:
// each hand-over starts the program it names.
#pragma once

#include <filesystem>
#include <string_view>

#include "console/sim/sim_machine.h"

namespace orvanel::test {

inline constexpr std::string_view gameProgram = "game";
inline constexpr std::string_view launcherProgram = "`Orvanel";

// Runs the program of that name until it starts another program or ends, and tells which. Any
// other end of the scenario (sim::OutOfScript, or what an observer throws) passes through.
sim::ProgramExit runProgram(sim::SimMachine& machine, const std::filesystem::path& folder,
                            std::string_view program);

}  // namespace orvanel::test
