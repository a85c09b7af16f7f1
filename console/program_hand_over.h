// Starting the other program, ending this one, and ending it with the report of an error.
#pragma once

#include <string_view>

namespace orvanel {

struct Console;

// The status a program ends with when it could not do what it was asked to.
inline constexpr int errorExitStatus = 1;

// Starts the program file of that name in place of this program. A name that cannot be a file
// is error 52 and a missing program error 53, both raised before anything is closed; then every
// file is closed, the speaker silenced, key trapping ended and the cursor shown. A program file
// that is there but cannot be started is error 53 too, raised once the machine is back as it was
// (files closed, the cursor as it was).
[[noreturn]] void startProgram(Console& console, std::string_view name);

// Closes every file, silences the speaker, ends key trapping, shows the cursor and ends; a
// non-empty report is shown once the display is given back.
[[noreturn]] void endProgram(Console& console, int exitStatus = 0, std::string_view report = {});

// The same, when an error has no handler to go to: the report names the error.
[[noreturn]] void endWithErrorReport(Console& console, int code);

}  // namespace orvanel
