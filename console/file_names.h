// Data files are plain names in one folder, matched without regard to letter case.
#pragma once

#include <filesystem>
#include <string_view>

namespace orvanel {

// The file in the folder whose name matches, ignoring case (the exact spelling first); a name
// nobody has yet is the name as given. A name with a folder in it, or none, is error 64.
std::filesystem::path findFile(const std::filesystem::path& folder, std::string_view name);

// Whether the path names something that exists but is not a disk file (a folder, a device).
bool isDevice(const std::filesystem::path& path);

}  // namespace orvanel
