/*
 * Opens a data file for reading: a device path is refused before any open, and a failed open hands
 * back its errno.
 */
#include "console/machine.h"

#include <cerrno>

#include "console/file_names.h"

namespace orvanel {

OpenedFile Machine::openToRead(const std::filesystem::path& path) {
    OpenedFile opened;
    if (isDevice(path)) {
        opened.noDiskFile = true;
        return opened;
    }
    errno = 0;
    opened.file.reset(std::fopen(path.c_str(), "rb"));
    if (!opened.file) {
        opened.error = errno;
    }
    return opened;
}

}  // namespace orvanel
