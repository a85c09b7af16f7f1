// The tests' maze alphabet: the characters of the readable maze sources (data/mazes/README.md),
// and three more for what only a board in play holds: the trail, the marker, and a closed value
// that no rule names.
#pragma once

#include <stdexcept>
#include <string>

#include "game/cell_value.h"
#include "tools/maze/maze_source.h"

namespace orvanel::test {

namespace symbol {
using namespace maze::symbol;
inline constexpr char trail = 't';
inline constexpr char marker = 'M';
inline constexpr char otherClosed = '?';
}  // namespace symbol

inline constexpr CellValue otherClosedValue = 50;

// The sources' letters, and in play the goal's own value where the sources draw a wall.
inline CellValue valueOfSymbol(char character) {
    switch (character) {
        case symbol::trail:
            return cell::Trail;
        case symbol::marker:
            return cell::Marker;
        case symbol::goal:
            return cell::Goal;
        case symbol::otherClosed:
            return otherClosedValue;
    }
    for (const maze::KindLetter& letter : maze::kindLetters) {
        if (letter.symbol == character) {
            return letter.kind;
        }
    }
    throw std::invalid_argument(std::string("no cell value for symbol ") + character);
}

inline char symbolOfValue(CellValue value) {
    for (char character : std::string("h tBcd#wMGo?")) {
        if (valueOfSymbol(character) == value) {
            return character;
        }
    }
    return '!';
}

}  // namespace orvanel::test
