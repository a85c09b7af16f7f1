/*
 * Checks the numeric helpers against hand-computed values: clock text, the random generator,
 * rounding, floor, powers and reading numbers from text. The clock test takes its time from a
 * simulated machine; the rest are plain calls. Where a helper can fail, runErrorCode turns the
 * raised error into a code to compare.
 */
#include "console/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "tests/console/run_error_code.h"

namespace orvanel {
namespace {

TEST(ClockText, SecondsAreRoundedAndCarriedButHoursNeverWrap) {
    struct Case {
        TimeOfDay time;
        const char* text;
    };
    // The last field counts hundredths, and 50 or more rounds the second up. The carry runs
    // through minutes into hours, so 23:59:59.70 reads 24:00:00 instead of returning to zero.
    for (const Case& c : {
             Case{{9, 4, 3, 49}, "09:04:03"},
             Case{{13, 5, 59, 50}, "13:06:00"},
             Case{{13, 59, 59, 99}, "14:00:00"},
             Case{{23, 59, 59, 70}, "24:00:00"},
             Case{{0, 0, 0, 0}, "00:00:00"},
         }) {
        sim::SimMachine machine;
        machine.setTimeOfDay(c.time);
        EXPECT_EQ(clockText(machine), c.text);
    }
}

TEST(RandomGenerator, StartsFromSeedFiveAndStepsByTheLinearRule) {
    RandomGenerator random;
    // The state is 5 * 214013 + 1744579 = 2814644, and dividing by 2^24 gives about 0.16777. A
    // float holds 24 significant bits, so the quotient is exact and can be compared for equality.
    const double first = (5.0 * 214013 + 1744579) / (1 << 24);
    EXPECT_EQ(random.randomFraction(), static_cast<float>(first));
    EXPECT_NEAR(random.randomFraction(), 0.178080, 1e-6);
    EXPECT_NEAR(random.randomFraction(), 0.543805, 1e-6);
    // The finale's first ornament after a start: row 7, column 14.
    RandomGenerator finale;
    // A new generator is needed because the first has already made three draws. 0.16777 * 6 floors
    // to 1, giving row 1 * 4 + 3 = 7; 0.17808 * 20 floors to 3, giving column 3 * 4 + 2 = 14.
    EXPECT_EQ(floorValue(finale.randomFraction() * 6) * 4 + 3, 7);
    EXPECT_EQ(floorValue(finale.randomFraction() * 20) * 4 + 2, 14);
}

TEST(RandomGenerator, StaysBelowOneOverAFullCycle) {
    RandomGenerator random;
    float smallest = 1, largest = 0;
    // The state has 2^24 values and the rule passes through all of them, so this many draws must
    // meet state 0 as well as the largest, which still has to stay below 1 as a float.
    for (int i = 0; i < (1 << 24); ++i) {
        float r = random.randomFraction();
        smallest = std::min(smallest, r);
        largest = std::max(largest, r);
    }
    EXPECT_EQ(smallest, 0.0f);
    EXPECT_LT(largest, 1.0f);
}

TEST(RoundToInteger, HalvesGoAwayFromZeroAndBeyondSixteenBitsIsOverflow) {
    struct Case {
        double value;
        int result;
    };
    // The range is checked after rounding: 32767.4 still fits, while 32767.5 would become 32768
    // and overflows.
    for (const Case& c : {Case{2.5, 3}, Case{-2.5, -3}, Case{0.5, 1}, Case{-0.4, 0},
                          Case{2.4999, 2}, Case{32767.4, 32767}, Case{-32768.4, -32768}}) {
        EXPECT_EQ(roundToInteger(c.value), c.result) << c.value;
    }
    // NaN compares false with every bound, so it needs to be caught as an overflow too.
    for (double value : {32767.5, -32768.5, 1e10, std::nan("")}) {
        EXPECT_EQ(runErrorCode([&] { roundToInteger(value); }), errorCode::overflow) << value;
    }
}

TEST(FloorValue, TakesTheWholeNumberBelow) {
    EXPECT_EQ(floorValue(2.7), 2.0);
    EXPECT_EQ(floorValue(-2.5), -3.0);
    EXPECT_EQ(floorValue(-0.5), -1.0);
    EXPECT_EQ(floorValue(3.0), 3.0);
    EXPECT_EQ(floorValue(-0.5f), -1.0f);
}

TEST(Power, WholeExponentsAreExactAndZeroToANegativePowerIsDivisionByZero) {
    // Repeated multiplication is the reference, and the comparison is exact on purpose: a power
    // taken through logarithms could be off in the last bit.
    for (int n = 1; n <= 5; ++n) {
        double expected = 1;
        for (int i = 0; i < n; ++i) {
            expected *= 3;
        }
        EXPECT_EQ(power(3, n), expected) << n;
    }
    EXPECT_EQ(power(2, -2), 0.25);
    EXPECT_EQ(power(-2, 3), -8);
    EXPECT_EQ(power(0, 0), 1);
    EXPECT_EQ(power(-7.5, 0), 1);
    EXPECT_EQ(power(0, 3), 0);
    EXPECT_NEAR(power(2, 0.5), std::sqrt(2.0), 1e-15);
    // Three separate failures: zero to a negative power, a negative base with a fractional
    // exponent, and a result above the largest double.
    EXPECT_EQ(runErrorCode([] { power(0, -1); }), errorCode::divisionByZero);
    EXPECT_EQ(runErrorCode([] { power(-8, 1.0 / 3); }), errorCode::illegalFunctionCall);
    EXPECT_EQ(runErrorCode([] { power(10, 400); }), errorCode::overflow);
}

TEST(NumberFromText, SkipsBlanksAnywhereAndStopsAtTheFirstOtherCharacter) {
    struct Case {
        const char* text;
        double value;
    };
    // Blanks, tabs and line feeds are skipped even between digits, so "1 0" is 10. An exponent
    // letter without digits counts as exponent 0. Too large a number becomes the largest double
    // with its sign instead of raising an error, but a zero mantissa stays 0 whatever its
    // exponent.
    for (const Case& c : {
             Case{" 5", 5},
             Case{"1 0", 10},
             Case{"7x", 7},
             Case{"", 0},
             Case{"abc", 0},
             Case{"-", 0},
             Case{".", 0},
             Case{"\t-\n1 2.5", -12.5},
             Case{"+3", 3},
             Case{"1.5.5", 1.5},
             Case{"2E3", 2000},
             Case{"2d-1", 0.2},
             Case{"25E", 25},
             Case{"4E+x", 4},
             Case{".5", 0.5},
             Case{"0003", 3},
             Case{"1E99999999999999999999", std::numeric_limits<double>::max()},
             Case{"-1E400", -std::numeric_limits<double>::max()},
             Case{"1E-400", 0},
             Case{"0E999999", 0},
         }) {
        EXPECT_EQ(numberFromText(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace orvanel
