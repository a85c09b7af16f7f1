/*
 * Creates the temporary file that new contents go into, beside the file it is to replace, and
 * recognises such files later by name. Links are resolved first, so that the name, the folder and
 * the permissions come from the real target. uniqueName and replacedBy are inverses built on the
 * same constants, so a change to the pattern has to keep both in step. Renaming the file into
 * place is left to the caller.
 */
#include "console/file_replacement.h"

#include <cerrno>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "console/disk_error_code.h"
#include "console/run_error.h"

namespace orvanel {

namespace {

constexpr int longestLinkChain = 40;  // as the system follows them
constexpr int namesToTry = 100;
constexpr int uniqueLength = 6;
constexpr std::string_view uniqueCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view replacementSuffix = ".new";
constexpr std::string_view hiddenMark = ".";
constexpr std::string_view uniqueMark = ".";

[[noreturn]] void raiseDiskError(int errnoValue) {
    throw RunError(diskErrorCode(errnoValue, DiskAccess::opening));
}

// Where the links from path lead, link after link; a chain that does not end is error 64.
std::filesystem::path linkTarget(std::filesystem::path path) {
    // Passing 40 links takes 41 looks, the last of which finds the end; a 41st link runs the loop
    // out.
    for (int hop = 0; hop <= longestLinkChain; ++hop) {
        std::error_code error;
        auto status = std::filesystem::symlink_status(path, error);
        if (!std::filesystem::is_symlink(status)) {
            return path;
        }
        std::filesystem::path link = std::filesystem::read_symlink(path, error);
        if (error) {
            raiseDiskError(error.value());
        }
        // A relative link counts from the folder that holds the link, not from the current
        // directory.
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    throw RunError(errorCode::badFileName);
}

// The permissions to keep: those of the file replaced, or none for a file not there yet.
std::optional<std::filesystem::perms> permissionsOf(const std::filesystem::path& target) {
    std::error_code error;
    auto status = std::filesystem::symlink_status(target, error);
    // Tested before error, which a missing file may set as well.
    if (status.type() == std::filesystem::file_type::not_found) {
        return std::nullopt;
    }
    if (error) {
        raiseDiskError(error.value());
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw RunError(errorCode::badFileName);  // a folder, a device, a pipe
    }
    // The mask drops the set-user-ID, set-group-ID and sticky bits, keeping only read, write and
    // execute.
    return status.permissions() & std::filesystem::perms::all;
}

std::filesystem::path uniqueName(const std::filesystem::path& target, std::mt19937& random) {
    // For scores.dat this gives a name such as .scores.dat.a1B2c3.new.
    std::string name =
        std::string(hiddenMark) + target.filename().string() + std::string(uniqueMark);
    std::uniform_int_distribution<std::size_t> pick(0, uniqueCharacters.size() - 1);
    for (int i = 0; i < uniqueLength; ++i) {
        name.push_back(uniqueCharacters[pick(random)]);
    }
    return target.parent_path() / (name + std::string(replacementSuffix));
}

}  // namespace

FileReplacement prepareReplacement(const std::filesystem::path& path) {
    FileReplacement replacement;
    replacement.target = linkTarget(path);
    const auto permissions = permissionsOf(replacement.target);
    std::random_device entropy;
    std::mt19937 random(entropy());
    for (int attempt = 0; attempt < namesToTry && !replacement.file; ++attempt) {
        replacement.temporary = uniqueName(replacement.target, random);
        errno = 0;
        // "x": created exclusively, so neither a file nor a link of that name is used.
        replacement.file.reset(std::fopen(replacement.temporary.c_str(), "wbx"));
        // Only a name already taken is worth another draw; other failures are raised at once.
        if (!replacement.file && errno != EEXIST) {
            raiseDiskError(errno);
        }
    }
    if (!replacement.file) {
        raiseDiskError(EEXIST);
    }
    // Set only after the file is open, so a read-only target's permissions do not stop the writing
    // through this handle.
    if (permissions) {
        std::error_code error;
        std::filesystem::permissions(
            replacement.temporary, *permissions,
            std::filesystem::perm_options::replace | std::filesystem::perm_options::nofollow,
            error);
        if (error) {
            // Closed before the removal, since some systems refuse to remove an open file.
            replacement.file.reset();
            std::error_code ignored;
            std::filesystem::remove(replacement.temporary, ignored);
            raiseDiskError(error.value());
        }
    }
    return replacement;
}

std::optional<std::filesystem::path> replacedBy(const std::filesystem::path& temporary) {
    const std::string name = temporary.filename().string();
    const std::size_t marks =
        hiddenMark.size() + uniqueMark.size() + uniqueLength + replacementSuffix.size();
    // The marks take 1 + 1 + 6 + 4 = 12 characters, so a name of 12 or fewer has no room for a
    // target's name.
    if (name.size() <= marks || !name.starts_with(hiddenMark) ||
        !name.ends_with(replacementSuffix)) {
        return std::nullopt;
    }
    const std::size_t targetLength = name.size() - marks;
    // In .scores.dat.a1B2c3.new, 22 characters, the target's length is 10 and this takes the 7
    // characters from offset 11, .a1B2c3.
    const std::string_view unique = std::string_view(name).substr(hiddenMark.size() + targetLength,
                                                                  uniqueMark.size() + uniqueLength);
    if (!unique.starts_with(uniqueMark) ||
        unique.substr(uniqueMark.size()).find_first_not_of(uniqueCharacters) !=
            std::string_view::npos) {
        return std::nullopt;
    }
    return temporary.parent_path() / name.substr(hiddenMark.size(), targetLength);
}

}  // namespace orvanel
