// The tune both programs play on a wrong key and before the disk error message.
#pragma once

#include <string_view>

namespace orvanel {

inline constexpr std::string_view errorTune = "l4mnt130o3caf";

}  // namespace orvanel
