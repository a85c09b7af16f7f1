// Where a program plays: the current folder wherever it holds any of the program's data files,
// as the `orvanel` command's player folder and a folder of the player's own do. Started from a
// folder that holds none of them, the program plays in the folder of its own executable if that
// one holds any (a build's play folder), instead of showing the disk message.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvanel::terminal {

// The folder to play in instead of the current one, if there is one to change to. The names
// are matched without regard to letter case, as the programs open them.
std::optional<std::filesystem::path> playFolderInstead(const std::filesystem::path& current,
                                                       const std::filesystem::path& own,
                                                       const std::vector<std::string>& dataFiles);

// Changes to the executable's folder where the rule above asks it; before the folder is locked.
void enterPlayFolder(const std::vector<std::string>& dataFiles);

}  // namespace orvanel::terminal
