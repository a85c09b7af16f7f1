/*
 * Turns a path into a binary read stream, checking the opened descriptor rather than the path, so
 * the file tested is the file read.
 */
#include "console/terminal/data_file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orvanel::terminal {

OpenedFile openWithoutWaiting(const std::filesystem::path& path) {
    OpenedFile opened;
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        opened.error = errno;
        return opened;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        opened.noDiskFile = true;
        close(fd);
        return opened;
    }
    // Only the open needed O_NONBLOCK; the other status flags stay.
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        opened.error = errno;
        close(fd);
        return opened;
    }
    opened.file.reset(fdopen(fd, "rb"));
    if (!opened.file) {
        // A failed fdopen leaves the descriptor ours to close, and close may overwrite errno, so
        // it is saved first.
        opened.error = errno;
        close(fd);
    }
    return opened;
}

}  // namespace orvanel::terminal
