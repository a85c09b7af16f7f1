// The disk error recovery both programs run from their error handler: for a diskette error it
// explains on screen what to do and waits for the Spacebar; any other error passes silently.
#pragma once

namespace orvanel {

struct Console;
class RunError;

// The errors a diskette problem causes: file not found, input past end, write protected, drive not
// ready, a read broken off, too many files open, any other disk failure, and a data file's name
// that denotes no disk file.
bool isDisketteError(int code);

// Closes every file and clears the screen; for a diskette error then plays the error tune, shows
// the message, empties the key buffer, waits for the Spacebar, and clears and closes again. Holds
// no state; the answer (whether it was a diskette error) tells the program where to carry on.
// After a save that broke off, the message also offers Esc, which ends the program without
// saving, with a report of the error.
bool recoverFromDiskError(Console& console, const RunError& error);

}  // namespace orvanel
