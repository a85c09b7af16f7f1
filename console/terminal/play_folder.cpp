#include "console/terminal/play_folder.h"

#include <unistd.h>

#include <system_error>

#include "console/file_names.h"
#include "console/terminal/program_folder.h"

namespace orvanel::terminal {

namespace {

// A dangling link counts: whatever stands under a data file's name is the player's own.
bool holdsAny(const std::filesystem::path& folder, const std::vector<std::string>& dataFiles) {
    for (const std::string& name : dataFiles) {
        std::error_code error;
        if (std::filesystem::exists(
                std::filesystem::symlink_status(findFile(folder, name), error))) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::filesystem::path> playFolderInstead(const std::filesystem::path& current,
                                                       const std::filesystem::path& own,
                                                       const std::vector<std::string>& dataFiles) {
    if (holdsAny(current, dataFiles) || !holdsAny(own, dataFiles)) {
        return std::nullopt;
    }
    std::error_code error;
    if (std::filesystem::equivalent(current, own, error)) {
        return std::nullopt;
    }
    return own;
}

void enterPlayFolder(const std::vector<std::string>& dataFiles) {
    auto own = ownFolder();
    if (!own) {
        return;
    }
    if (auto folder = playFolderInstead(".", *own, dataFiles)) {
        // A folder that cannot be entered leaves the program where it was, to say so there.
        [[maybe_unused]] int changed = chdir(folder->c_str());
    }
}

}  // namespace orvanel::terminal
