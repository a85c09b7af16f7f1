/*
 * Builds the game or the launcher as a temporary on the caller's machine and folder, and turns the
 * sim::ProgramExit thrown out of run() into the return value; an unknown name throws
 * std::invalid_argument, uncaught here.
 */
#include "tests/support/programs_in_turn.h"

#include <stdexcept>
#include <string>

#include "game/game.h"
#include "launcher/launcher.h"

namespace orvanel::test {

sim::ProgramExit runProgram(sim::SimMachine& machine, const std::filesystem::path& folder,
                            std::string_view program) {
    try {
        if (program == gameProgram) {
            Game(machine, folder).run();
        } else if (program == launcherProgram) {
            Launcher(machine, folder).run();
        } else {
            throw std::invalid_argument("no program is called " + std::string(program));
        }
    } catch (const sim::ProgramExit& exit) {
        return exit;
    }
}

}  // namespace orvanel::test
