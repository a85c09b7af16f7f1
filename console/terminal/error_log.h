// The log that takes the programs' stderr while they hold the screen, so that nothing a library
// prints lands on it: "orvanel.log" in the current folder, beside the dossier.
#pragma once

#include <sys/types.h>

namespace orvanel::terminal {

inline constexpr const char* errorLogName = "orvanel.log";
// A log longer than this when it is opened is begun afresh.
inline constexpr off_t longestErrorLog = 256 * 1024;

// Opens the log at `path` for appending, made readable by the player alone when it is new. A
// link there is never followed and anything but a regular file is refused, without waiting on
// it: -1 then.
int openErrorLog(const char* path);

}  // namespace orvanel::terminal
