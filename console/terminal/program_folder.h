// The programs are found next to the running program's own executable, never through PATH or
// the current directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvanel::terminal {

// The folder of the running executable, with its final slash.
std::optional<std::string> ownFolder();

// The path of the program file of that name beside the running executable, if the name is a
// plain file name and such an executable file is there.
std::optional<std::string> siblingProgram(std::string_view name);

}  // namespace orvanel::terminal
