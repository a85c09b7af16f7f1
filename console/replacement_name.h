// The name of the file a replacement is written to before it is renamed over the file it
// replaces: a hidden file beside it.
#pragma once

#include <filesystem>
#include <optional>

namespace orvanel {

std::filesystem::path replacementOf(const std::filesystem::path& target);

// The file that a file of that name is written to replace, if it is a replacement at all.
std::optional<std::filesystem::path> replacedBy(const std::filesystem::path& replacement);

}  // namespace orvanel
