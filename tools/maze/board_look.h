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

// The plain kind a cell of that look is taken for.
inline CellValue plainKindOf(Look look) {
    switch (look) {
        case Look::black:
            return cell::Pit;
        case Look::bright:
            return cell::Wall;
        case Look::normal:
            break;
    }
    return cell::Passage;
}

}  // namespace orvanel::maze
