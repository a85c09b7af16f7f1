// The file a replacement is written to before it is renamed over the file it replaces.
#pragma once

#include <filesystem>
#include <optional>

#include "console/file_handle.h"

namespace orvanel {

struct FileReplacement {
    FileHandle file;                  // open for writing, empty
    std::filesystem::path temporary;  // its name, to rename or remove
    std::filesystem::path target;     // what it replaces: a link's target for a file that is a link
};

// A new file of a unique name beside the file to be replaced, created exclusively, so that no
// file or link already there under that name is ever followed or overwritten. A file that is a
// link is replaced where the link leads, so the link stays. The new file takes the permissions of
// the file it replaces; for a file not there yet, those any new file gets. A target that is no
// disk file is error 64; other failures raise their disk error, and leave nothing behind.
FileReplacement prepareReplacement(const std::filesystem::path& path);

// The file that a file of this name is written to replace, if its name is a replacement's.
std::optional<std::filesystem::path> replacedBy(const std::filesystem::path& temporary);

}  // namespace orvanel
