#include "tools/maze/marker_model.h"

#include <stdexcept>
#include <string>

#include "game/cell_rule.h"

namespace orvanel::maze {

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
        // The model keeps no mended cells: a maze holds none of the values the game mends.
        if (reactionAt(value, Approach::step).outcome == Outcome::mended) {
            throw std::invalid_argument("a cell value no kind names: " + std::to_string(value));
        }
        // The floors that close behind the marker, into a pit or a wall.
        if (isOpen(value) && !isOpen(leftBehind(value))) {
            if (changingEntries_.size() == maxChangingCells) {
                throw std::length_error("too many crumbling floors and closing passages");
            }
            const int bit = static_cast<int>(changingEntries_.size());
            changingEntries_.push_back(entry);
            changingIndex_[entry] = bit + 1;
            if (endsTheRun(leftBehind(value))) {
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
    return leftBehind(value);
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
    Move move{MoveKind::bounced, from};
    switch (reactionAt(valueAt(from, next), Approach::step).outcome) {
        case Outcome::entered:
            return stepTo(from, next, MoveKind::stepped);
        case Outcome::fell:
            move.kind = MoveKind::fell;
            move.fellInto = next;
            break;
        case Outcome::arrived:
            move.kind = MoveKind::arrived;
            break;
        case Outcome::blocked:
        case Outcome::mended:  // none in the model's maze
            move.after.step = -from.step;
            move.shown = next;
            break;
    }
    return move;
}

Move MarkerModel::turn(const MarkerPosition& from, int step) const {
    const int next = from.entry + step;
    Move move{MoveKind::nothing, from};
    switch (reactionAt(valueAt(from, next), Approach::turn).outcome) {
        case Outcome::entered:
            move = stepTo(from, next, MoveKind::stepped);
            move.after.step = step;
            break;
        case Outcome::fell:
            move.kind = MoveKind::fell;
            move.fellInto = next;
            break;
        case Outcome::arrived:
            move.kind = MoveKind::arrived;
            break;
        case Outcome::blocked:
        case Outcome::mended:  // none in the model's maze
            move.shown = next;
            break;
    }
    move.turned = true;
    return move;
}

Move MarkerModel::push(const MarkerPosition& from) const {
    const int near = from.entry + from.step;
    const CellValue nearValue = valueAt(from, near);
    const Reaction nearStep = reactionAt(nearValue, Approach::step);
    if (!leapsOver(nearStep)) {
        Move move = lookAhead(from);
        move.pushed = true;
        return move;
    }
    const bool overPit = nearStep.outcome == Outcome::fell;
    const int far = near + from.step;
    Move move{MoveKind::fell, from};
    switch (reactionAt(valueAt(from, far), Approach::leap).outcome) {
        case Outcome::entered:
            move = stepTo(from, far, MoveKind::leapt);
            // In the game a crumbling floor leapt over stays whole. Counting it as fallen in keeps
            // the positions few, and a route found so works in the game as well, for a pit is
            // never of use where a floor would not be.
            if (endsTheRun(leftBehind(nearValue)) && isOpen(nearValue)) {
                MarkerPosition passedOver = move.after;
                passedOver.entry = near;
                leave(passedOver);
                move.after.changed = passedOver.changed;
            }
            break;
        case Outcome::arrived:
            move.kind = MoveKind::arrived;
            break;
        case Outcome::fell:
            move.fellInto = far;
            break;
        case Outcome::blocked:
        case Outcome::mended:  // none in the model's maze
            move.shown = far;
            if (overPit) {
                // The wall beyond the pit shows, and the marker falls short into the pit.
                move.fellInto = near;
            } else {
                // The wall ahead shows, and the marker turns back from the cell before it.
                move = stepTo(from, near, MoveKind::stepped);
                move.after.step = -from.step;
                move.shown = far;
            }
            break;
    }
    move.jumpedPit = overPit && move.kind != MoveKind::fell;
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
