// The four directions of the marker, one for each cursor key.
#pragma once

#include <array>

namespace orvanel {

enum class Heading { up, left, right, down };

inline constexpr std::array<Heading, 4> allHeadings = {Heading::up, Heading::left, Heading::right,
                                                       Heading::down};

// The trappable key numbers of the cursor keys: 11 up, 12 left, 13 right, 14 down.
constexpr int keyNumber(Heading heading) {
    return 11 + static_cast<int>(heading);
}

}  // namespace orvanel
