// The marker's rules on a maze as the game plays it, for the solver: what one automatic step or
// one cursor key does. Trail, revealed walls and bright passages behave as the cells they replace,
// so the only lasting changes are the crumbling floors and closing passages the marker has left.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/maze_grid.h"

namespace orvanel::maze {

// A key pressed right after the marker's last move, or a wait for the next automatic step.
enum class Action : std::uint8_t { wait, up, left, right, down };

std::string_view actionName(Action action);
// Steps in screen order: up -80, left -1, right +1, down +80.
int stepOf(Action arrow);

inline constexpr int maxChangingCells = 192;

struct MarkerPosition {
    int entry = startEntry;
    int step = mazeColumns;  // heading down
    // One bit for each crumbling floor or closing passage the marker has left.
    std::array<std::uint64_t, maxChangingCells / 64> changed{};

    friend bool operator==(const MarkerPosition&, const MarkerPosition&) = default;
};

enum class MoveKind {
    stepped,  // one cell on
    leapt,    // two cells on, over the cell between
    bounced,  // stayed and turned back
    nothing,  // a turn into a wall: no move
    fell,
    arrived,
};

struct Move {
    MoveKind kind = MoveKind::nothing;
    MarkerPosition after;
    bool turned = false;  // a key for another direction
    bool pushed = false;  // the key of the current direction
    bool jumpedPit = false;
    int fellInto = 0;  // the pit the run ended in
    int shown = 0;     // a wall the marker touched, which shows bright from then on
};

class MarkerModel {
  public:
    // The maze as loaded into the game; the turn's entrance is a wall and its goal is placed.
    explicit MarkerModel(const MazeGrid& loaded);

    Move act(const MarkerPosition& from, Action action) const;
    CellValue valueAt(const MarkerPosition& position, int entry) const;
    // The position as if the marker had left that cell: a crumbling floor fallen in, a closing
    // passage shut.
    MarkerPosition withLeft(MarkerPosition position, int entry) const;
    const MazeGrid& board() const { return board_; }
    // The bits of MarkerPosition::changed that belong to crumbling floors.
    const std::array<std::uint64_t, maxChangingCells / 64>& crumblingBits() const {
        return crumblingBits_;
    }

  private:
    void leave(MarkerPosition& position) const;
    Move stepTo(MarkerPosition position, int entry, MoveKind kind) const;
    Move lookAhead(const MarkerPosition& from) const;
    Move turn(const MarkerPosition& from, int step) const;
    Move push(const MarkerPosition& from) const;

    MazeGrid board_;
    std::array<int, mazeCellCount + 1> changingIndex_{};  // 0: none, else bit + 1
    std::vector<int> changingEntries_;
    std::array<std::uint64_t, maxChangingCells / 64> crumblingBits_{};
};

}  // namespace orvanel::maze
