/*
 * Checks the scoring arithmetic on fixed inputs: seconds between two clock texts, trail cells on a
 * drawn board, points from a run's facts, and the time as displayed.
 */
#include "game/run_scoring.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/drawn_board.h"

namespace orvanel::test {
namespace {

TEST(ElapsedSeconds, SubtractsClockTextsAndAddsADayOverMidnight) {
    EXPECT_EQ(elapsedSeconds("12:00:00", "12:01:15"), 75);
    // 10 - 86390 = -86380, and a day of 86400 seconds brings it to 20.
    EXPECT_EQ(elapsedSeconds("23:59:50", "00:00:10"), 20);
    EXPECT_EQ(elapsedSeconds("23:59:59", "24:00:00"), 1);
    EXPECT_EQ(elapsedSeconds("08:30:00", "08:30:00"), 0);
}

TEST(TrailCount, CountsOnlyTrailCells) {
    DrawnBoard board({"#tt#", "# t#", "#tM#"});
    EXPECT_EQ(trailCount(board), 4);
}

struct PointsCase {
    RunFacts run;
    double points;
};

constexpr auto finished = RunOutcome::finished;
constexpr auto failed = RunOutcome::didNotFinish;

TEST(PointsForRun, FollowTheLevelMultiplierAndTheGroundCovered) {
    // 3 to the 7.5 is about 3787.995, so the multiplier is cut to 3787, not rounded to 3788.
    const double maze101Multiplier = std::floor(std::pow(3.0, 7.5));
    ASSERT_EQ(maze101Multiplier, 3787);
    // The numbers are elapsed, trail, speed and level. A failed run of up to 50 trail cells is
    // worth trail x speed x level; from 51 the level gives way to 3 to the level/2, cut to a whole
    // number: 243 on level 10. Level 11 counts as 15, hence the 7.5 above.
    const PointsCase cases[] = {
        {{finished, 0, 0, 1, 1}, 2000},
        {{finished, 400, 0, 1, 1}, 1000},
        {{finished, 4000, 0, 1, 1}, 1000},            // seconds capped at 400
        {{finished, 100, 999, 5, 6}, 27 * 5 * 1750},  // the trail plays no part
        {{failed, 0, 50, 9, 10}, 50 * 9 * 10},
        {{failed, 0, 51, 9, 10}, 243 * 9 * 51},
        {{failed, 0, 0, 9, 10}, 0},
        {{failed, 0, 60, 3, 3}, 5 * 3 * 60},
        {{failed, 0, 60, 3, 9}, 140 * 3 * 60},
        {{failed, 0, 20, 4, 11}, 20 * 4 * 15},  // below 51 the level factor base is 15
        {{finished, 0, 0, 9, 11}, maze101Multiplier * 9 * 2000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pointsForRun(c.run), c.points)
            << "elapsed " << c.run.elapsed << " trail " << c.run.trail << " speed " << c.run.speed
            << " level " << c.run.level;
    }
}

TEST(PointsForRun, RoundsDownAFractionalFinish) {
    // 2000 - 2.5 x 3 = 1992.5 counts on level 2 at speed 1: 3 x 1992.5 = 5977.5 points.
    EXPECT_EQ(pointsForRun({finished, 3, 0, 1, 2}), 5977);
}

TEST(TimeText, ShowsMinutesAndTwoDigitSeconds) {
    EXPECT_EQ(timeText(75), "  1 min 15 sec");
    EXPECT_EQ(timeText(65), "  1 min 05 sec");
    EXPECT_EQ(timeText(0), "  0 min 00 sec");
    EXPECT_EQ(timeText(12 * 60 + 5), " 12 min 05 sec");
    // Minutes stop at 99 but the seconds stay those of the real time.
    EXPECT_EQ(timeText(100 * 60 + 1), " 99 min 01 sec");
    EXPECT_EQ(timeText(99 * 60 + 30), " 99 min 30 sec");
    EXPECT_EQ(timeText(200 * 60 + 42), " 99 min 42 sec");
}

}  // namespace
}  // namespace orvanel::test
