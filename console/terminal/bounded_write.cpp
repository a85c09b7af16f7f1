/*
 * Switches the descriptor to non-blocking while it writes and polls for room whenever a write
 * takes nothing, until all is out, an error comes or the waits run out.
 */
#include "console/terminal/bounded_write.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace orvanel::terminal {

namespace {
constexpr int patienceSlices = 10;  // a second in all, in slices of a tenth
constexpr int sliceMs = 100;
}  // namespace

bool writeWithinPatience(int fd, const char* bytes, std::size_t length) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        return false;
    }
    int slicesLeft = patienceSlices;
    while (length > 0) {
        ssize_t written = write(fd, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            break;
        }
        pollfd output{fd, POLLOUT, 0};
        // Progress doesn't refill the count, so all waits together stay within 10 * 100 ms.
        if (slicesLeft-- == 0 || (poll(&output, 1, sliceMs) < 0 && errno != EINTR)) {
            break;
        }
    }
    // The flag belongs to the open file description, which other descriptors may share.
    fcntl(fd, F_SETFL, flags);
    return length == 0;
}

}  // namespace orvanel::terminal
