#include "console/terminal/error_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanel::terminal {

namespace {
constexpr mode_t newLogMode = 0600;
}  // namespace

int openErrorLog(const char* path) {
    // Not waiting: a pipe with no reader fails at once, one with a reader is refused below.
    int fd =
        open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK,
             newLogMode);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || fcntl(fd, F_SETFL, O_APPEND) != 0) {
        close(fd);
        return -1;
    }
    if (status.st_size > longestErrorLog && ftruncate(fd, 0) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace orvanel::terminal
