/*
 * Keeps the handler's state in two flags: installed lasts until the handler is removed, while
 * running spans one error, from entering to resuming.
 */
#include "console/error_handler.h"

#include "console/console.h"
#include "console/program_hand_over.h"
#include "console/run_error.h"

namespace orvanel {

void installErrorHandler(ErrorState& errors) {
    errors.installed = true;
}

void removeErrorHandler(Console& console) {
    if (console.errors.running) {
        endWithErrorReport(console, console.errors.code);
    }
    console.errors.installed = false;
}

void enterErrorHandler(Console& console, const RunError& error) {
    // A running handler is not entered again, so a second error cannot overwrite the first one's
    // code.
    if (!console.errors.installed || console.errors.running) {
        endWithErrorReport(console, error.code());
    }
    console.errors.running = true;
    console.errors.code = error.code();
}

void resumeFromError(ErrorState& errors) {
    if (!errors.running) {
        throw RunError(errorCode::resumeWithoutError);
    }
    errors.running = false;
}

}  // namespace orvanel
