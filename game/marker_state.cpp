/*
 * Moves the marker through the maze, one delay at a time, until it falls into a pit or arrives.
 * After place and draw have set it on the board, run alternates a counted delay with lookAhead,
 * which tries the next cell. A cursor key pressed during the delay runs onCursorKey, and the step
 * that returns takes the place of lookAhead. Both paths share the position, the direction and the
 * value under the marker, and act on the reaction of the cell they come to.
 */
#include "game/marker_state.h"

namespace orvanel {

MarkerState::MarkerState(Board& board, MarkerDevices& devices) : board_(board), devices_(devices) {}

// A heading becomes an offset between cell numbers: one cell sideways, or a whole row up or down.
int MarkerState::stepOf(Heading heading) const {
    switch (heading) {
        case Heading::up:
            return -board_.rowLength();
        case Heading::left:
            return -1;
        case Heading::right:
            return 1;
        case Heading::down:
            break;
    }
    return board_.rowLength();
}

void MarkerState::place(int startCell) {
    position_ = startCell;
    direction_ = stepOf(Heading::down);
    valueUnder_ = board_.at(startCell);
}

void MarkerState::draw() {
    // Read again although place has read it, because the board may have changed between the two
    // calls.
    valueUnder_ = board_.at(position_);
    board_.set(position_, cell::Marker);
}

void MarkerState::turnKeysOn() {
    for (Heading key : allHeadings) {
        devices_.trapOn(key);
    }
}

void MarkerState::turnKeysOff() {
    for (Heading key : allHeadings) {
        devices_.trapOff(key);
    }
}

std::optional<HandlerStep> MarkerState::countDelay(long stepDelay) {
    // The delay is counted in two parts so that a beep can be cut off partway; together they make
    // up stepDelay. A handler's step ends the delay at once.
    if (auto named = devices_.countPasses(toneStopCount)) {
        return named;
    }
    devices_.stopTone();
    return devices_.countPasses(stepDelay - toneStopCount);
}

RunOutcome MarkerState::run(long stepDelay) {
    // fallInto and arrive set the outcome before they return runOver, so it holds a value when the
    // loop ends.
    outcome_.reset();
    HandlerStep step = markerStep::turnKeysOn;
    while (step != markerStep::runOver) {
        // After a delay step the traps are left as they are, which keeps the key of a blocked turn
        // Off for one more delay.
        if (step == markerStep::turnKeysOn) {
            turnKeysOn();
            devices_.flushKeys();
        }
        auto named = countDelay(stepDelay);
        // A key handler has already made its move, so lookAhead is skipped; otherwise the marker
        // would move twice after one delay.
        step = named ? *named : lookAhead();
    }
    // The scenes play once the handler is done, with every key Off.
    if (*outcome_ == RunOutcome::didNotFinish) {
        devices_.playPitFall(pitCell_);
    } else {
        devices_.playArrival();
    }
    return *outcome_;
}

void MarkerState::leave() {
    board_.set(position_, leftBehind(valueUnder_));
}

void MarkerState::enter(int cell) {
    position_ = cell;
    // The value must be read before the marker is drawn over it, or the marker itself would be
    // left behind as the cell's value.
    valueUnder_ = board_.at(cell);
    board_.set(cell, cell::Marker);
}

// A leap two cells ahead is a step too: the cell passed over keeps its value.
void MarkerState::stepTo(int cell) {
    leave();
    enter(cell);
}

HandlerStep MarkerState::fallInto(int pitCell) {
    // The marker does not move onto the pit: its last cell becomes trail, and the pit's number is
    // kept for the scene that run plays later.
    board_.set(position_, cell::Trail);
    pitCell_ = pitCell;
    outcome_ = RunOutcome::didNotFinish;
    return markerStep::runOver;
}

HandlerStep MarkerState::arrive() {
    board_.set(position_, cell::Trail);
    outcome_ = RunOutcome::finished;
    return markerStep::runOver;
}

Reaction MarkerState::comeAt(int cell, Approach approach) {
    // The reaction is taken from the value the marker meets, before the cell changes. A mended
    // cell therefore answers with its new value when it is tried again.
    const Reaction reaction = reactionAt(board_.at(cell), approach);
    if (reaction.becomes) {
        board_.set(cell, *reaction.becomes);
    }
    if (reaction.beeps) {
        devices_.beep();
    }
    return reaction;
}

HandlerStep MarkerState::lookAhead() {
    const int next = position_ + direction_;
    switch (comeAt(next, Approach::step).outcome) {
        case Outcome::entered:
            stepTo(next);
            break;
        case Outcome::blocked:
            reverse();
            break;
        case Outcome::fell:
            // Coming from run, the keys are still On here and must go Off before the closing
            // scene; onCursorKey has already turned them Off.
            turnKeysOff();
            return fallInto(next);
        case Outcome::arrived:
            turnKeysOff();
            return arrive();
        case Outcome::mended:
            break;  // the marker steps onto it after the next delay
    }
    return markerStep::turnKeysOn;
}

HandlerStep MarkerState::onCursorKey(Heading requested) {
    turnKeysOff();
    devices_.flushKeys();
    // If something has overwritten the marker's cell, the value now there becomes the one to leave
    // behind, and the marker is drawn again.
    if (board_.at(position_) != cell::Marker) {
        valueUnder_ = board_.at(position_);
        board_.set(position_, cell::Marker);
    }
    // The key of the present direction pushes ahead and may leap; any other key, the opposite one
    // included, is a turn.
    return stepOf(requested) == direction_ ? push() : turn(requested);
}

HandlerStep MarkerState::turn(Heading requested) {
    const int next = position_ + stepOf(requested);
    for (;;) {
        switch (comeAt(next, Approach::turn).outcome) {
            case Outcome::entered:
                stepTo(next);
                // The direction changes only once the cell is entered, so a blocked turn leaves
                // the marker on its old course.
                direction_ = stepOf(requested);
                return markerStep::turnKeysOn;
            case Outcome::blocked:
                // The blocked key stays Off until the next step 1; the other three work at once.
                for (Heading key : allHeadings) {
                    if (key != requested) {
                        devices_.trapOn(key);
                    }
                }
                // Returning turnKeysOn instead would make run switch the blocked key back on at
                // once.
                return markerStep::delay;
            case Outcome::fell:
                return fallInto(next);
            case Outcome::arrived:
                return arrive();
            case Outcome::mended:
                break;  // and the turn is tried again
        }
    }
}

HandlerStep MarkerState::push() {
    const int near = position_ + direction_;
    // Looks at the near cell without changing it or beeping, since the marker may pass over it. If
    // there is no leap, lookAhead meets the cell in earnest.
    const Reaction nearStep = reactionAt(board_.at(near), Approach::step);
    if (!leapsOver(nearStep)) {
        return lookAhead();
    }
    // Heading right from cell 100, the near cell is 101 and the far one 102.
    const int far = near + direction_;
    for (;;) {
        switch (comeAt(far, Approach::leap).outcome) {
            case Outcome::entered:
                stepTo(far);
                return markerStep::turnKeysOn;
            case Outcome::blocked:
                // The marker comes down on the cell between: into the pit it meant to jump, or
                // onto the open cell, from which it turns back.
                if (nearStep.outcome == Outcome::fell) {
                    return fallInto(near);
                }
                stepTo(near);
                reverse();
                return markerStep::turnKeysOn;
            case Outcome::fell:
                return fallInto(far);
            case Outcome::arrived:
                return arrive();
            case Outcome::mended:
                break;  // and the leap is tried again
        }
    }
}

}  // namespace orvanel
