/*
 * Holds the number rules the programs share: clock text, random fractions, rounding, floor, powers
 * and the reading of typed numbers. Rounding and powers raise a RunError when no valid result
 * exists, whereas numberFromText settles for 0 or the largest double. The random seed is the one
 * value kept between calls, so the same sequence of draws gives the same numbers.
 */
#include "console/numbers.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "console/machine.h"
#include "console/run_error.h"

namespace orvanel {

namespace {

constexpr std::uint32_t seedMultiplier = 214013;
constexpr std::uint32_t seedIncrement = 1744579;
constexpr std::uint32_t seedModulus = 1u << 24;

constexpr int secondsPerMinute = 60;
constexpr int minutesPerHour = 60;
constexpr int roundUpHundredths = 50;

constexpr long exponentLimit = 100000;  // far beyond any double, small enough not to overflow

constexpr int smallestInteger = std::numeric_limits<std::int16_t>::min();
constexpr int largestInteger = std::numeric_limits<std::int16_t>::max();

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

bool isSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isExponentLetter(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

}  // namespace

std::string clockText(Machine& machine) {
    TimeOfDay time = machine.timeOfDay();
    int seconds = time.seconds + (time.hundredths >= roundUpHundredths ? 1 : 0);
    int minutes = time.minutes;
    int hours = time.hours;
    // Seconds are carried before minutes so that a carry can run through both: 23:59:59.50 becomes
    // 24:00:00.
    if (seconds == secondsPerMinute) {
        seconds = 0;
        ++minutes;
    }
    if (minutes == minutesPerHour) {
        minutes = 0;
        ++hours;
    }
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

float RandomGenerator::randomFraction() {
    // The 32-bit product may wrap without harm, because the modulus 2^24 divides 2^32. From seed 5
    // the first step gives 2814644, a fraction of about 0.1678.
    seed_ = (seed_ * seedMultiplier + seedIncrement) % seedModulus;
    // A float holds every 24-bit seed exactly, so the result cannot round up to 1.
    return static_cast<float>(seed_) / static_cast<float>(seedModulus);
}

std::int16_t roundToInteger(double value) {
    double rounded = std::round(value);  // halves away from zero
    // Written as a negated test so that NaN fails as well. Since the test follows the rounding,
    // 32767.4 passes and 32767.5 does not.
    if (!(rounded >= smallestInteger && rounded <= largestInteger)) {
        throw RunError(errorCode::overflow);
    }
    return static_cast<std::int16_t>(rounded);
}

float floorValue(float value) {
    return std::floor(value);
}

double floorValue(double value) {
    return std::floor(value);
}

double power(double base, double exponent) {
    if (base == 0 && exponent < 0) {
        throw RunError(errorCode::divisionByZero);
    }
    if (exponent == 0) {
        return 1;
    }
    double result;
    // The bound keeps the cast to an unsigned integer defined and sends an infinite exponent to
    // the other branch.
    if (exponent == std::floor(exponent) && std::fabs(exponent) < 0x1p63) {
        // Square and multiply: exact wherever every product is.
        auto remaining = static_cast<unsigned long long>(std::fabs(exponent));
        double factor = base;
        result = 1;
        // Each set bit of the exponent multiplies in the current square. For 3 to the power 5
        // (binary 101) the result goes 3, then 3 * 81 = 243.
        while (remaining > 0) {
            if (remaining & 1) {
                result *= factor;
            }
            factor *= factor;
            remaining >>= 1;
        }
        if (exponent < 0) {
            result = 1 / result;
        }
    } else {
        // A negative base has no real logarithm, so a fractional exponent is refused.
        if (base < 0) {
            throw RunError(errorCode::illegalFunctionCall);
        }
        result = std::exp(std::log(base) * exponent);
    }
    if (!std::isfinite(result)) {
        throw RunError(errorCode::overflow);
    }
    return result;
}

double numberFromText(std::string_view text) {
    std::size_t at = 0;
    // Skips blanks and peeks at the next character without consuming it; the caller advances. The
    // '\0' at the end matches no test below, which stops every loop.
    auto next = [&]() -> char {
        while (at < text.size() && isSkipped(text[at])) {
            ++at;
        }
        return at < text.size() ? text[at] : '\0';
    };
    bool negative = false;
    if (char c = next(); c == '+' || c == '-') {
        negative = c == '-';
        ++at;
    }
    std::string digits;
    std::optional<std::size_t> wholeDigits;  // digits before the point, once a point is seen
    // A second point ends the number, so "1.2.3" reads as 1.2.
    for (char c = next(); isDigit(c) || (c == '.' && !wholeDigits); c = next()) {
        if (c == '.') {
            wholeDigits = digits.size();
        } else {
            digits.push_back(c);
        }
        ++at;
    }
    if (digits.empty()) {
        return 0;
    }
    long exponent = 0;
    // An exponent letter without digits after it leaves the exponent 0, so "5E" reads as 5.
    if (isExponentLetter(next())) {
        ++at;
        bool exponentNegative = false;
        if (char c = next(); c == '+' || c == '-') {
            exponentNegative = c == '-';
            ++at;
        }
        for (char c = next(); isDigit(c); c = next()) {
            exponent = std::min(exponent * 10 + (c - '0'), exponentLimit);
            ++at;
        }
        exponent = exponentNegative ? -exponent : exponent;
    }
    // Each digit after the point lowers the exponent by one: "12.5E3" has digits 125 and exponent
    // 3 - 1 = 2, giving "125e2", or 12500.
    exponent -= static_cast<long>(digits.size() - wholeDigits.value_or(digits.size()));
    std::string canonical = digits + "e" + std::to_string(exponent);
    // The canonical form has no decimal point, so the locale cannot change how it reads.
    errno = 0;
    double magnitude = std::strtod(canonical.c_str(), nullptr);
    if (errno == ERANGE) {
        // Beyond a double: the largest one when the value is huge, else zero.
        auto leading = static_cast<long>(digits.find_first_not_of('0'));
        // The power of ten of the first nonzero digit tells too large from too small: 1E999 gives
        // 999 and the largest double, 1E-999 gives -999 and zero.
        long firstDigitExponent = static_cast<long>(digits.size()) - leading - 1 + exponent;
        magnitude = firstDigitExponent > 0 ? std::numeric_limits<double>::max() : 0.0;
    }
    return negative ? -magnitude : magnitude;
}

}  // namespace orvanel
