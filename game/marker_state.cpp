#include "game/marker_state.h"

namespace orvanel {

namespace {

// What a cell becomes when the marker leaves it.
CellValue leftBehind(CellValue valueUnder) {
    if (valueUnder < 11) {
        return cell::Trail;
    }
    if (valueUnder == cell::CrumblingFloor) {
        return cell::Pit;
    }
    if (valueUnder == cell::ClosingPassage) {
        return cell::Wall;
    }
    return valueUnder;
}

}  // namespace

MarkerState::MarkerState(Board& board, MarkerDevices& devices) : board_(board), devices_(devices) {}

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
    if (auto named = devices_.countPasses(toneStopCount)) {
        return named;
    }
    devices_.stopTone();
    return devices_.countPasses(stepDelay - toneStopCount);
}

RunOutcome MarkerState::run(long stepDelay) {
    outcome_.reset();
    HandlerStep step = markerStep::turnKeysOn;
    while (step != markerStep::runOver) {
        if (step == markerStep::turnKeysOn) {
            turnKeysOn();
            devices_.flushKeys();
        }
        auto named = countDelay(stepDelay);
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
    valueUnder_ = board_.at(cell);
    board_.set(cell, cell::Marker);
}

// A leap two cells ahead is a step too: the cell passed over keeps its value.
void MarkerState::stepTo(int cell) {
    leave();
    enter(cell);
}

HandlerStep MarkerState::fallInto(int pitCell) {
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

HandlerStep MarkerState::lookAhead() {
    int next = position_ + direction_;
    CellValue value = board_.at(next);
    if (isOpen(value)) {
        stepTo(next);
        return markerStep::turnKeysOn;
    }
    if (value == cell::Wall) {
        devices_.beep();
        reverse();
        return markerStep::turnKeysOn;
    }
    if (value == cell::HiddenWall) {
        board_.set(next, cell::Wall);
        devices_.beep();
        reverse();
        return markerStep::turnKeysOn;
    }
    if (value == cell::Pit) {
        turnKeysOff();
        return fallInto(next);
    }
    if (value == cell::Goal) {
        turnKeysOff();
        return arrive();
    }
    // Any other closed value is repaired; the marker steps onto it after the next delay.
    board_.set(next, cell::Passage);
    return markerStep::turnKeysOn;
}

HandlerStep MarkerState::onCursorKey(Heading requested) {
    turnKeysOff();
    devices_.flushKeys();
    if (board_.at(position_) != cell::Marker) {
        valueUnder_ = board_.at(position_);
        board_.set(position_, cell::Marker);
    }
    return stepOf(requested) == direction_ ? push() : turn(requested);
}

HandlerStep MarkerState::turn(Heading requested) {
    int next = position_ + stepOf(requested);
    for (;;) {
        CellValue value = board_.at(next);
        if (isOpen(value)) {
            stepTo(next);
            direction_ = stepOf(requested);
            return markerStep::turnKeysOn;
        }
        if (value == cell::HiddenWall) {
            devices_.beep();
            board_.set(next, cell::Wall);
            value = cell::Wall;
        }
        if (value == cell::Wall) {
            // The blocked key stays Off until the next step 1; the other three work at once.
            for (Heading key : allHeadings) {
                if (key != requested) {
                    devices_.trapOn(key);
                }
            }
            return markerStep::delay;
        }
        if (value == cell::Pit) {
            return fallInto(next);
        }
        if (value == cell::Goal) {
            return arrive();
        }
        board_.set(next, cell::Passage);
    }
}

HandlerStep MarkerState::push() {
    int near = position_ + direction_;
    int far = position_ + 2 * direction_;
    CellValue nearValue = board_.at(near);
    if (isOpen(nearValue)) {
        return pushOverOpenCell(near, far);
    }
    if (nearValue == cell::Pit) {
        return jumpPit(near, far);
    }
    return lookAhead();
}

HandlerStep MarkerState::pushOverOpenCell(int near, int far) {
    for (;;) {
        CellValue value = board_.at(far);
        if (isOpen(value)) {
            stepTo(far);
            return markerStep::turnKeysOn;
        }
        if (isWallLike(value)) {
            stepTo(near);
            board_.set(far, cell::Wall);
            devices_.beep();
            reverse();
            return markerStep::turnKeysOn;
        }
        if (value == cell::Pit) {
            return fallInto(far);
        }
        if (value == cell::Goal) {
            return arrive();
        }
        board_.set(far, cell::Passage);
    }
}

HandlerStep MarkerState::jumpPit(int pit, int far) {
    for (;;) {
        CellValue value = board_.at(far);
        if (isOpen(value)) {
            stepTo(far);
            return markerStep::turnKeysOn;
        }
        if (isWallLike(value)) {
            board_.set(far, cell::Wall);
            board_.set(position_, cell::Trail);
            devices_.beep();
            pitCell_ = pit;
            outcome_ = RunOutcome::didNotFinish;
            return markerStep::runOver;
        }
        if (value == cell::Pit) {
            return fallInto(far);
        }
        if (value == cell::Goal) {
            return arrive();
        }
        board_.set(far, cell::Passage);
    }
}

}  // namespace orvanel
