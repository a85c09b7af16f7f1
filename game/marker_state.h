// The marker of one run: where it stands, where it is heading, what lies under it, and the rules
// by which the step cycle and the cursor keys move it over the board.
#pragma once

#include <optional>

#include "game/board.h"
#include "game/cell_rule.h"
#include "game/heading.h"
#include "game/marker_devices.h"
#include "game/run_outcome.h"

namespace orvanel {

// Where the step cycle goes on after a key handler or a look ahead.
namespace markerStep {
inline constexpr HandlerStep turnKeysOn = 1;
inline constexpr HandlerStep delay = 3;
inline constexpr HandlerStep runOver = 9;
}  // namespace markerStep

// The tone still sounding from a bounce is stopped at this count of every delay.
inline constexpr long toneStopCount = 400;

class MarkerState {
  public:
    MarkerState(Board& board, MarkerDevices& devices);

    // Turn set-up: the marker stands on the start cell heading down, remembering its value.
    void place(int startCell);
    // Start of the run: the marker shows on its cell.
    void draw();
    // Plays the run from the placed marker until it falls or arrives; all four keys end Off.
    RunOutcome run(long stepDelay);
    // The handler of the cursor key for the requested heading.
    HandlerStep onCursorKey(Heading requested);
    // Step 4 of the cycle: the marker looks at the next cell and acts on it.
    HandlerStep lookAhead();

    int position() const { return position_; }
    int direction() const { return direction_; }
    CellValue valueUnder() const { return valueUnder_; }

  private:
    int stepOf(Heading heading) const;
    std::optional<HandlerStep> countDelay(long stepDelay);
    void turnKeysOn();
    void turnKeysOff();
    void leave();
    void enter(int cell);
    void stepTo(int cell);
    void reverse() { direction_ = -direction_; }
    HandlerStep fallInto(int pitCell);
    HandlerStep arrive();
    // Asks the cell's rule, and shows what the cell turns into, with the beep if it has one.
    Reaction comeAt(int cell, Approach approach);
    HandlerStep turn(Heading requested);
    HandlerStep push();

    Board& board_;
    MarkerDevices& devices_;
    int position_ = 0;
    int direction_ = 0;
    CellValue valueUnder_ = cell::Passage;
    std::optional<RunOutcome> outcome_;
    int pitCell_ = 0;
};

}  // namespace orvanel
