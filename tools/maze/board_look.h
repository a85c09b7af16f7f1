// How a cell looks on the board, as a player tells cells apart: bright, normal or black.
#pragma once

#include <cstdint>

#include "game/maze_grid.h"

namespace orvanel::maze {

enum class Look : std::uint8_t { black, normal, bright };

inline Look lookOf(CellValue value) {
    if (value == cell::Pit || value == cell::HiddenPassage) {
        return Look::black;
    }
    if (value == cell::Wall || value == cell::BrightPassage) {
        return Look::bright;
    }
    return Look::normal;
}

}  // namespace orvanel::maze
