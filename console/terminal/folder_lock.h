// One copy of the game to a folder: the programs hold a lock on the folder of their data files
// for as long as they run, and pass it from one program to the next across the hand-over, so
// that two copies never write over each other's high scores, however they were started.
#pragma once

namespace orvanel::terminal {

// Names the descriptor that holds the lock, for the program started next; the `orvanel`
// command takes the lock first and names its own.
inline constexpr const char* folderLockVariable = "ORVANEL_FOLDER_LOCK";

enum class FolderLock {
    held,           // by this program, or passed on to it
    heldElsewhere,  // another copy plays in this folder
    unavailable,    // the file system cannot lock: the game plays unlocked
};

// Takes the lock on the current folder, or keeps the one the program before passed on.
FolderLock lockCurrentFolder();

}  // namespace orvanel::terminal
