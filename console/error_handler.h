// The program's one error handler: installed or not, and running from an error until it resumes.
#pragma once

namespace orvanel {

class RunError;
struct Console;
struct ErrorState;

// From now on run-time errors go to the handler instead of ending the program.
void installErrorHandler(ErrorState& errors);
// Later errors end the program; removing the handler while it runs ends the program at once.
void removeErrorHandler(Console& console);

// An error caught at the program's top level: the handler starts running with its code, or,
// with no handler installed or the handler already running, the program ends with a report.
void enterErrorHandler(Console& console, const RunError& error);
// The handler stops running so the program can go on at a point it names; error 20 when no
// handler is running.
void resumeFromError(ErrorState& errors);

}  // namespace orvanel
