// UTF-8 text to code points and back, for the readable title sources.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel::tools {

// The code points of the text, or none when it is not well-formed UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text);

std::string encodeUtf8(char32_t codePoint);

}  // namespace orvanel::tools
