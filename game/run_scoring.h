// Turning a run into its result: elapsed seconds from two clock texts, points, and time texts.
#pragma once

#include <string>
#include <string_view>

#include "game/board.h"
#include "game/run_outcome.h"

namespace orvanel {

// Whole seconds from the start to the finish text ("hh:mm:ss"); a run over midnight adds a day.
double elapsedSeconds(std::string_view startTime, std::string_view finishTime);

// The cells of the board that hold Trail.
int trailCount(const Board& board);

struct RunFacts {
    RunOutcome outcome;
    double elapsed;  // seconds, for a finished run
    int trail;       // trail cells, for a run that did not finish
    int speed;
    int level;
};

// Points reward a fast finish at a high speed on a hard level, and the ground covered otherwise.
double pointsForRun(const RunFacts& run);

// "  1 min 15 sec" for a finished run of 75 seconds.
std::string timeText(double elapsed);
inline constexpr std::string_view didNotFinishText = "Did Not Finish";

}  // namespace orvanel
