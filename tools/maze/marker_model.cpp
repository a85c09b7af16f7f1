#include "tools/maze/marker_model.h"

#include <stdexcept>

namespace orvanel::maze {

namespace {

constexpr int entranceEntry = cellEntry(1, 2);
constexpr int goalEntry = cellEntry(25, 79);

}  // namespace

std::string_view actionName(Action action) {
    switch (action) {
        case Action::wait:
            return "wait";
        case Action::up:
            return "up";
        case Action::left:
            return "left";
        case Action::right:
            return "right";
        case Action::down:
            return "down";
    }
    return "wait";
}

int stepOf(Action arrow) {
    switch (arrow) {
        case Action::up:
            return -mazeColumns;
        case Action::left:
            return -1;
        case Action::right:
            return 1;
        case Action::down:
            return mazeColumns;
        case Action::wait:
            break;
    }
    return 0;
}

MarkerModel::MarkerModel(const MazeGrid& loaded) : board_(loaded) {
    board_.entry(entranceEntry) = cell::Wall;
    board_.entry(goalEntry) = cell::Goal;
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        const CellValue value = board_.entry(entry);
        if (value == cell::CrumblingFloor || value == cell::ClosingPassage) {
            if (changingEntries_.size() == maxChangingCells) {
                throw std::length_error("too many crumbling floors and closing passages");
            }
            const int bit = static_cast<int>(changingEntries_.size());
            changingEntries_.push_back(entry);
            changingIndex_[entry] = bit + 1;
            if (value == cell::CrumblingFloor) {
                crumblingBits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
            }
        }
    }
}

CellValue MarkerModel::valueAt(const MarkerPosition& position, int entry) const {
    const CellValue value = board_.entry(entry);
    const int index = changingIndex_[entry];
    if (index == 0) {
        return value;
    }
    const int bit = index - 1;
    if ((position.changed[bit / 64] >> (bit % 64) & 1) == 0) {
        return value;
    }
    return value == cell::CrumblingFloor ? cell::Pit : cell::Wall;
}

void MarkerModel::leave(MarkerPosition& position) const {
    const int index = changingIndex_[position.entry];
    if (index != 0) {
        const int bit = index - 1;
        position.changed[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
}

MarkerPosition MarkerModel::withLeft(MarkerPosition position, int entry) const {
    const int at = position.entry;
    position.entry = entry;
    leave(position);
    position.entry = at;
    return position;
}

Move MarkerModel::stepTo(MarkerPosition position, int entry, MoveKind kind) const {
    leave(position);
    position.entry = entry;
    return {kind, position};
}

// Step 4 of the step cycle: the next cell decides.
Move MarkerModel::lookAhead(const MarkerPosition& from) const {
    const int next = from.entry + from.step;
    const CellValue value = valueAt(from, next);
    if (isOpen(value)) {
        return stepTo(from, next, MoveKind::stepped);
    }
    Move move{MoveKind::bounced, from};
    if (value == cell::Pit) {
        move.kind = MoveKind::fell;
        move.fellInto = next;
    } else if (value == cell::Goal) {
        move.kind = MoveKind::arrived;
    } else {
        move.after.step = -from.step;
        move.shown = next;
    }
    return move;
}

Move MarkerModel::turn(const MarkerPosition& from, int step) const {
    const int next = from.entry + step;
    const CellValue value = valueAt(from, next);
    Move move;
    if (isOpen(value)) {
        move = stepTo(from, next, MoveKind::stepped);
        move.after.step = step;
    } else if (value == cell::Pit) {
        move = {MoveKind::fell, from};
        move.fellInto = next;
    } else if (value == cell::Goal) {
        move = {MoveKind::arrived, from};
    } else {
        move = {MoveKind::nothing, from};
        move.shown = next;
    }
    move.turned = true;
    return move;
}

Move MarkerModel::push(const MarkerPosition& from) const {
    const int near = from.entry + from.step;
    const CellValue nearValue = valueAt(from, near);
    Move move;
    if (isOpen(nearValue) || nearValue == cell::Pit) {
        const int far = near + from.step;
        const CellValue farValue = valueAt(from, far);
        if (isOpen(farValue)) {
            move = stepTo(from, far, MoveKind::leapt);
            // In the game a crumbling floor leapt over stays whole. Counting it as fallen in keeps
            // the positions few, and a route found so works in the game as well, for a pit is
            // never of use where a floor would not be.
            if (nearValue == cell::CrumblingFloor) {
                MarkerPosition passedOver = move.after;
                passedOver.entry = near;
                leave(passedOver);
                move.after.changed = passedOver.changed;
            }
        } else if (farValue == cell::Goal) {
            move = {MoveKind::arrived, from};
        } else if (farValue == cell::Pit) {
            move = {MoveKind::fell, from};
            move.fellInto = far;
        } else if (nearValue == cell::Pit) {
            // The wall beyond the pit shows, and the marker falls short into the pit.
            move = {MoveKind::fell, from};
            move.fellInto = near;
            move.shown = far;
        } else {
            // The wall ahead shows, and the marker turns back from the cell before it.
            move = stepTo(from, near, MoveKind::stepped);
            move.after.step = -from.step;
            move.shown = far;
        }
        move.jumpedPit = nearValue == cell::Pit && move.kind != MoveKind::fell;
    } else {
        move = lookAhead(from);
    }
    move.pushed = true;
    return move;
}

Move MarkerModel::act(const MarkerPosition& from, Action action) const {
    if (action == Action::wait) {
        return lookAhead(from);
    }
    const int step = stepOf(action);
    return step == from.step ? push(from) : turn(from, step);
}

}  // namespace orvanel::maze
