/*
 * Repeats write on whatever the last call left over, since a descriptor may take only part of a
 * text.
 */
#include "console/terminal/write_all.h"

#include <unistd.h>

namespace orvanel::terminal {

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = write(fd, text.data(), text.size());
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace orvanel::terminal
