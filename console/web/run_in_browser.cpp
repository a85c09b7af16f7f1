/*
 * Runs a program on a WebMachine and turns a return or an exception into a call to endProgram(),
 * which never comes back.
 */
#include "console/web/run_in_browser.h"

#include <exception>
#include <string>

#include "console/web/web_machine.h"

namespace orvanel::web {

namespace {
constexpr int exitSoftwareFault = 70;
}

int runInBrowser(std::string_view name, const std::function<void(Machine&)>& program) {
    WebMachine machine;
    std::string programName(name);
    try {
        program(machine);
    } catch (const std::exception& fault) {
        machine.endProgram(exitSoftwareFault, programName + ": internal fault: " + fault.what());
    } catch (...) {
        machine.endProgram(exitSoftwareFault, programName + ": internal fault");
    }
    // A plain return ends with status 0; no value is returned because endProgram() is noreturn.
    machine.endProgram(0, "");
}

}  // namespace orvanel::web
