/*
 * Drives runWithErrorRecovery with small flow and handler lambdas and looks at how the program
 * ends. The flow runs from a Point and returns the next one; a RunError thrown from it goes to the
 * handler, if one is installed, and the Point the handler returns is where the flow is entered
 * again. The loop is left by an exception, sim::ProgramExit, whose report is empty after
 * endProgram and names the error otherwise. The shared Console carries the error state, files and
 * keys that the lambdas and the tests look at.
 */
#include "console/error_recovery_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/error_handler.h"
#include "console/file_table.h"
#include "console/key_codes.h"
#include "console/key_input.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "tests/console/run_error_code.h"
#include "tests/support/scratch_folder.h"

namespace orvanel {
namespace {

enum class Point { start, afterError, finish };

class ErrorRecoveryLoopTest : public ::testing::Test {
  protected:
    // Runs the loop until the program ends, and returns how it ended.
    template <typename Flow, typename Handler>
    sim::ProgramExit run(Flow flow, Handler handler) {
        // Turns the exception that ends the program into a return value, so a test can check its
        // kind and report.
        try {
            runWithErrorRecovery(console, Point::start, flow, handler);
        } catch (const sim::ProgramExit& exit) {
            return exit;
        }
    }
    void subroutine(int code) {
        // The entry is recorded before the throw; nothing after the call in the flow may run, so
        // "back in start" must never reach the trace.
        trace.push_back("subroutine");
        throw RunError(code);
    }

    ScratchFolder folder;
    sim::SimMachine machine;
    Console console{machine, folder.path()};
    std::vector<std::string> trace;
};

TEST_F(ErrorRecoveryLoopTest, WithoutAHandlerAnErrorEndsTheProgramWithAReport) {
    // The file is left open with no record written, so the lone end mark \x1a read back below
    // comes from closing it.
    console.files.openForWriting(2, "dossier");
    sim::ProgramExit exit = run([&](Point) -> Point { throw RunError(errorCode::overflow); },
                                [&](const RunError&) -> Point {
                                    ADD_FAILURE() << "no handler is installed";
                                    return Point::finish;
                                });
    EXPECT_EQ(exit.kind, sim::ProgramExit::Kind::ended);
    EXPECT_EQ(exit.report, "Run-time error 6: overflow");
    EXPECT_EQ(folder.read("dossier"), "\x1a");  // files closed first
}

TEST_F(ErrorRecoveryLoopTest, TheHandlerResumesAtItsPointAndTheActiveCallsAreDropped) {
    installErrorHandler(console.errors);
    sim::ProgramExit exit = run(
        [&](Point point) -> Point {
            switch (point) {
                case Point::start:
                    trace.push_back("start");
                    // The throw leaves both the subroutine and this call of the flow; the
                    // handler's answer then enters the flow afresh at afterError.
                    subroutine(errorCode::fileNotFound);
                    trace.push_back("back in start");
                    return Point::finish;
                case Point::afterError:
                    trace.push_back("after error");
                    return Point::finish;
                case Point::finish:
                    trace.push_back("finish");
                    endProgram(console);
            }
            return Point::finish;
        },
        [&](const RunError& error) {
            trace.push_back("handler " + std::to_string(error.code()));
            EXPECT_TRUE(console.errors.running);
            EXPECT_EQ(console.errors.code, error.code());
            return Point::afterError;
        });
    EXPECT_EQ(exit.report, "");
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "subroutine", "handler 53", "after error",
                                               "finish"}));
    // Resuming clears the flag that was set while the handler ran; left set, the next error would
    // end the program.
    EXPECT_FALSE(console.errors.running);
}

TEST_F(ErrorRecoveryLoopTest, EveryLaterErrorEntersTheHandlerAgain) {
    installErrorHandler(console.errors);
    int errors = 0;
    sim::ProgramExit exit = run(
        [&](Point) -> Point {
            // Three throws raise the count from 0 to 3, so the fourth entry ends the program. A
            // loop that handled just the first error would never get here.
            if (errors == 3) {
                endProgram(console);
            }
            throw RunError(errorCode::diskNotReady);
        },
        [&](const RunError&) {
            ++errors;
            return Point::start;
        });
    EXPECT_EQ(exit.report, "");
    EXPECT_EQ(errors, 3);
}

TEST_F(ErrorRecoveryLoopTest, AnErrorWhileTheHandlerRunsEndsTheProgramWithItsReport) {
    installErrorHandler(console.errors);
    // The report is that of the handler's own error, 72, and not of the disk-full error it was
    // handling.
    sim::ProgramExit exit =
        run([&](Point) -> Point { throw RunError(errorCode::diskFull); },
            [&](const RunError&) -> Point { throw RunError(errorCode::diskMediaError); });
    EXPECT_EQ(exit.report, "Run-time error 72: disk media error");
}

TEST_F(ErrorRecoveryLoopTest, RemovingTheHandlerWhileItRunsEndsWithTheErrorBeingHandled) {
    installErrorHandler(console.errors);
    sim::ProgramExit exit = run([&](Point) -> Point { throw RunError(errorCode::inputPastEnd); },
                                [&](const RunError&) {
                                    // The program ends with error 62 even though the handler names
                                    // a Point to resume at.
                                    removeErrorHandler(console);
                                    return Point::start;
                                });
    EXPECT_EQ(exit.report, "Run-time error 62: input past end");
}

TEST_F(ErrorRecoveryLoopTest, AfterTheHandlerIsRemovedErrorsEndTheProgram) {
    installErrorHandler(console.errors);
    // Removed while no handler runs, it is merely uninstalled: the program goes on, and the later
    // error is reported as if none had been set.
    removeErrorHandler(console);
    sim::ProgramExit exit = run([&](Point) -> Point { throw RunError(errorCode::badFileName); },
                                [&](const RunError&) { return Point::start; });
    EXPECT_EQ(exit.report, "Run-time error 64: bad file name");
}

// An error that comes back at once never reaches a wait, so the loop itself gives the machine its
// turn to act on a signal or a closed terminal, once for every error.
TEST_F(ErrorRecoveryLoopTest, AnErrorThatRepeatsAtOnceLetsTheMachineActOnSignals) {
    class CountingMachine : public sim::SimMachine {
      public:
        void attendToSignals() override { ++attended; }
        int attended = 0;
    } counting;
    Console repeating{counting, folder.path()};
    installErrorHandler(repeating.errors);
    int errors = 0;
    try {
        runWithErrorRecovery(
            repeating, Point::start,
            [&](Point) -> Point {
                // The flow throws five times and ends on its sixth entry, so five calls mean one
                // for each error and none for the normal end.
                if (errors == 5) {
                    endProgram(repeating);
                }
                ++errors;
                throw RunError(errorCode::tooManyFiles);
            },
            [&](const RunError&) { return Point::start; });
    } catch (const sim::ProgramExit&) {
    }
    EXPECT_EQ(errors, 5);
    EXPECT_EQ(counting.attended, 5);
}

TEST_F(ErrorRecoveryLoopTest, ResumingWithNoHandlerRunningIsError20) {
    EXPECT_EQ(runErrorCode([&] { resumeFromError(console.errors); }),
              errorCode::resumeWithoutError);
}

TEST_F(ErrorRecoveryLoopTest, TrappedKeyEventsWaitUntilTheHandlerResumes) {
    installErrorHandler(console.errors);
    console.keys.setKeyHandler(trapKey::down, [] { return resumeInterrupted; });
    console.keys.trapOn(trapKey::down);
    // Starts true so that the check at the end fails if the handler never ran.
    bool dueInHandler = true;
    sim::ProgramExit exit = run(
        [&](Point point) -> Point {
            if (point == Point::afterError) {
                EXPECT_TRUE(console.keys.eventsDue());
                endProgram(console);
            }
            throw RunError(errorCode::diskNotReady);
        },
        [&](const RunError&) {
            // The press is taken in while the handler is running; its event is kept but is not due
            // until the flow is entered again.
            machine.pressAt(machine.now(), KeyPress{0, scanCode::down});
            console.keys.takeArrivals();
            dueInHandler = console.keys.eventsDue();
            return Point::afterError;
        });
    EXPECT_FALSE(dueInHandler);
    EXPECT_EQ(exit.report, "");
}

}  // namespace
}  // namespace orvanel
