/*
 * Finds the running executable's folder through /proc/self/exe and builds paths to programs beside
 * it; siblingProgram gives nothing whenever ownFolder does.
 */
#include "console/terminal/program_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>

namespace orvanel::terminal {

std::optional<std::string> ownFolder() {
    std::array<char, PATH_MAX> path{};
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) {
        return std::nullopt;
    }
    std::string exe(path.data(), static_cast<std::size_t>(length));
    auto slash = exe.rfind('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    return exe.substr(0, slash + 1);
}

std::optional<std::string> siblingProgram(std::string_view name) {
    // A slash or a dot name could lead out of the folder, and a NUL would cut the path short at
    // c_str().
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    auto folder = ownFolder();
    if (!folder) {
        return std::nullopt;
    }
    std::string path = *folder + std::string(name);
    struct stat status {};
    // Directories can pass the X_OK check too, hence the regular-file test; stat follows links, so
    // a link to a program counts.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        access(path.c_str(), X_OK) != 0) {
        return std::nullopt;
    }
    return path;
}

}  // namespace orvanel::terminal
