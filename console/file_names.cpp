/*
 * Turns a program's file name into a path in the data folder, trying the exact spelling before a
 * search that ignores case.
 */
#include "console/file_names.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <system_error>

#include "console/run_error.h"

namespace orvanel {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // std::tolower is undefined for negative values other than EOF, which a char outside ASCII
        // can have.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::filesystem::path findFile(const std::filesystem::path& folder, std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        throw RunError(errorCode::badFileName);
    }
    std::filesystem::path exact = folder / std::string(name);
    std::error_code error;
    // The link itself is looked at, so a link that leads nowhere still counts as the exact match.
    if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) {
        return exact;
    }
    // The first match in name order, so that the choice never depends on the folder's order.
    std::optional<std::string> match;
    // A folder that cannot be read ends the loop without a throw, leaving the best match so far or
    // the name as given.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string candidate = entry->path().filename().string();
        if (sameIgnoringCase(candidate, name) && (!match || candidate < *match)) {
            match = candidate;
        }
    }
    return match ? folder / *match : exact;
}

bool isDevice(const std::filesystem::path& path) {
    std::error_code error;
    // Links are followed here, so a link to a folder counts as a device, while a missing path does
    // not.
    auto status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

}  // namespace orvanel
