/*
 * Works out elapsed time from two clock texts, counts trail cells, and turns a run's facts into
 * points or a time text. A finished run gets a count that falls with its time, an unfinished one
 * the trail it left, and both then go through the same speed and level scaling.
 */
#include "game/run_scoring.h"

#include <algorithm>

#include "common/maze_level.h"
#include "console/number_text.h"
#include "console/numbers.h"

namespace orvanel {

namespace {

constexpr double secondsPerDay = 86400;
constexpr double longestTimedRun = 400;
constexpr double fullCount = 2000;
constexpr double countPerSecond = 2.5;
constexpr int smallCountLimit = 51;
constexpr int maze101LevelFactor = 15;
constexpr int mostMinutesShown = 99;

// Relies on two-digit fields at offsets 0, 3 and 6.
double secondsOfDay(std::string_view clock) {
    double hours = numberFromText(clock.substr(0, 2));
    double minutes = numberFromText(clock.substr(3, 2));
    double seconds = numberFromText(clock.substr(6, 2));
    return hours * 3600 + minutes * 60 + seconds;
}

// The level factor base: the level itself, except 15 for Maze 101.
int levelFactorBase(int level) {
    return level == finalLevel ? maze101LevelFactor : level;
}

// Numerals shorter than three characters get one more blank in front.
std::string padded(std::string numeral) {
    return numeral.size() < 3 ? " " + numeral : numeral;
}

}  // namespace

double elapsedSeconds(std::string_view startTime, std::string_view finishTime) {
    double elapsed = secondsOfDay(finishTime) - secondsOfDay(startTime);
    // From 23:59:50 to 00:00:05 the difference is 5 - 86390 = -86385, and one day added makes 15.
    if (elapsed < 0) {
        elapsed += secondsPerDay;
    }
    return elapsed;
}

int trailCount(const Board& board) {
    int count = 0;
    for (int cell = 0; cell < board.cellCount(); ++cell) {
        count += board.at(cell) == cell::Trail;
    }
    return count;
}

double pointsForRun(const RunFacts& run) {
    double count = run.trail;
    if (run.outcome == RunOutcome::finished) {
        // Falls from 2000 to 1000 at 400 seconds and stays there, so a finished run never reaches
        // the small-count branch.
        count = fullCount - countPerSecond * std::min(run.elapsed, longestTimedRun);
    }
    double base = levelFactorBase(run.level);
    // Below 51 the score is linear, from 51 on the multiplier applies. At speed 10 and base 4, 50
    // cells give 50 * 10 * 4 = 2000, while 51 give 9 * 10 * 51 = 4590.
    if (count < smallCountLimit) {
        return floorValue(count * run.speed * base);
    }
    // The base is a double, so odd levels keep their half: base 3 gives 3 to the power 1.5,
    // floored to 5.
    double multiplier = floorValue(power(3, base / 2));
    return floorValue(multiplier * run.speed * count);
}

std::string timeText(double elapsed) {
    int seconds = static_cast<int>(elapsed);
    int minutes = seconds / 60;
    std::string minutesText =
        minutes > mostMinutesShown ? std::to_string(mostMinutesShown) : numberText(minutes);
    std::string secondsText = numberText(seconds % 60);
    // The numeral has a leading blank, so " 5" becomes " 05".
    if (secondsText.size() < 3) {
        secondsText = " 0" + secondsText.substr(1);
    }
    return padded(minutesText) + " min" + secondsText + " sec";
}

}  // namespace orvanel
