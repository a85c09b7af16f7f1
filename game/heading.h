// The four directions of the marker, one for each cursor key.
#pragma once

#include <array>

#include "console/trap_key.h"

namespace orvanel {

enum class Heading { up, left, right, down };

inline constexpr std::array<Heading, 4> allHeadings = {Heading::up, Heading::left, Heading::right,
                                                       Heading::down};

// The trappable key of the cursor key for a heading.
constexpr int keyNumber(Heading heading) {
    switch (heading) {
        case Heading::up:
            return trapKey::up;
        case Heading::left:
            return trapKey::left;
        case Heading::right:
            return trapKey::right;
        case Heading::down:
            break;
    }
    return trapKey::down;
}

}  // namespace orvanel
