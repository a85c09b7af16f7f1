/*
 * Converts between a target path and the hidden name beside it, by adding or stripping a leading
 * period and a ".new" ending: data/a.txt becomes data/.a.txt.new and back.
 */
#include "console/replacement_name.h"

#include <string>
#include <string_view>

namespace orvanel {

namespace {
constexpr std::string_view hiddenPrefix = ".";
constexpr std::string_view replacementSuffix = ".new";
}  // namespace

std::filesystem::path replacementOf(const std::filesystem::path& target) {
    return target.parent_path() / (std::string(hiddenPrefix) + target.filename().string() +
                                   std::string(replacementSuffix));
}

std::optional<std::filesystem::path> replacedBy(const std::filesystem::path& replacement) {
    std::string name = replacement.filename().string();
    // At least one character must remain for the target, so "..new" is refused. The length test
    // also keeps the subtraction below from wrapping.
    if (name.size() <= hiddenPrefix.size() + replacementSuffix.size() ||
        !name.starts_with(hiddenPrefix) || !name.ends_with(replacementSuffix)) {
        return std::nullopt;
    }
    std::string target = name.substr(hiddenPrefix.size(),
                                     name.size() - hiddenPrefix.size() - replacementSuffix.size());
    return replacement.parent_path() / target;
}

}  // namespace orvanel
