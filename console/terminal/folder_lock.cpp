#include "console/terminal/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

namespace orvanel::terminal {

namespace {

bool sameFolder(int fd, const struct stat& folder) {
    struct stat held {};
    return fstat(fd, &held) == 0 && S_ISDIR(held.st_mode) && held.st_dev == folder.st_dev &&
           held.st_ino == folder.st_ino;
}

// The descriptor the program before named, where it still is the current folder.
int passedOn(const struct stat& folder) {
    const char* named = std::getenv(folderLockVariable);
    if (named == nullptr) {
        return -1;
    }
    std::string_view text(named);
    int fd = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    if (error != std::errc{} || end != text.data() + text.size() || fd < 0 ||
        !sameFolder(fd, folder)) {
        return -1;
    }
    return fd;
}

FolderLock lockThrough(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return FolderLock::held;
    }
    return errno == EWOULDBLOCK ? FolderLock::heldElsewhere : FolderLock::unavailable;
}

}  // namespace

FolderLock lockCurrentFolder() {
    struct stat folder {};
    if (stat(".", &folder) != 0) {
        return FolderLock::unavailable;
    }
    // Locking again through the descriptor that holds the lock keeps it.
    if (int fd = passedOn(folder); fd >= 0) {
        return lockThrough(fd);
    }
    // Not closed on exec: the program started next inherits the lock with it.
    int fd = open(".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return FolderLock::unavailable;
    }
    FolderLock lock = lockThrough(fd);
    if (lock != FolderLock::held) {
        close(fd);
        return lock;
    }
    setenv(folderLockVariable, std::to_string(fd).c_str(), 1);
    return lock;
}

}  // namespace orvanel::terminal
