// A program's top level: its flow runs from one of the program's own resume points; a run-time
// error unwinds to here, which drops every call that was active, and goes to the handler, which
// names the point to go on at.
#pragma once

#include <concepts>

#include "console/console.h"
#include "console/error_handler.h"
#include "console/machine.h"
#include "console/program_hand_over.h"
#include "console/run_error.h"

namespace orvanel {

// flow(point) runs the program from that point and returns the point it goes on at; the program
// ends only by starting another program or ending. handler(error) is the program's error handler:
// it returns its resume point; an error raised while it runs ends the program with a report.
template <typename Point, typename Flow, typename Handler>
requires std::invocable<Flow&, Point> && std::invocable<Handler&, const RunError&>
[[noreturn]] void runWithErrorRecovery(Console& console, Point start, Flow flow, Handler handler) {
    Point point = start;
    for (;;) {
        try {
            point = flow(point);
        } catch (const RunError& error) {
            // An error that comes back at once never waits, so signals are seen here too.
            console.machine.attendToSignals();
            enterErrorHandler(console, error);
            try {
                point = handler(error);
            } catch (const RunError& whileHandling) {
                endWithErrorReport(console, whileHandling.code());
            }
            resumeFromError(console.errors);
        }
    }
}

}  // namespace orvanel
