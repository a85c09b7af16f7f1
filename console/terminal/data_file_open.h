// Opening a data file for reading without ever waiting on it.
#pragma once

#include <filesystem>

#include "console/machine.h"

namespace orvanel::terminal {

// Opens without waiting (a pipe with no writer, a terminal) and then looks at what was opened:
// anything but a regular file is closed again and refused as no disk file.
OpenedFile openWithoutWaiting(const std::filesystem::path& path);

}  // namespace orvanel::terminal
