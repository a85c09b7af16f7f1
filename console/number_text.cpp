/*
 * Writes integers and floating values as text that starts with a sign position. A floating value
 * is first rounded to the digits of its precision and stripped of trailing zeros; fixedForm or
 * exponentForm then only places the point, so no second rounding takes place. A value that is not
 * finite raises the overflow error.
 */
#include "console/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/run_error.h"

namespace orvanel {

namespace {

struct Precision {
    int significantDigits;
    char exponentLetter;
};

constexpr Precision singlePrecision{7, 'E'};
constexpr Precision doublePrecision{16, 'D'};

std::string signPosition(bool negative) {
    return negative ? "-" : " ";
}

// The digit string D (no trailing zeros) and the exponent of its last digit.
struct Decimal {
    std::string digits;
    int lastDigitExponent = 0;
};

Decimal roundedDecimal(double magnitude, int significantDigits) {
    // "%.*e" gives d.ddd...e+XX with exactly significantDigits digits, correctly rounded.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, magnitude);
    std::string_view text(buffer);
    auto exponentAt = text.find('e');
    Decimal decimal;
    for (char c : text.substr(0, exponentAt)) {
        if (c != '.') {
            decimal.digits.push_back(c);
        }
    }
    // 1500 prints as 1.500000e+03 in single precision: the digits shrink to "15" and the last
    // digit's exponent becomes 3 - 2 + 1 = 2.
    int firstDigitExponent = std::atoi(buffer + exponentAt + 1);
    // One digit stays in any case, since both forms need a first digit.
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0') {
        decimal.digits.pop_back();
    }
    decimal.lastDigitExponent = firstDigitExponent - static_cast<int>(decimal.digits.size()) + 1;
    return decimal;
}

std::string fixedForm(const Decimal& decimal) {
    const int count = static_cast<int>(decimal.digits.size());
    const int e = decimal.lastDigitExponent;
    if (e >= 0) {
        return decimal.digits + std::string(e, '0');
    }
    const int wholeDigits = count + e;
    // No zero is written before the point: "125" with exponent -4 has -1 whole digits and gives
    // ".0125", while exponent -2 leaves one and gives "1.25".
    if (wholeDigits <= 0) {
        return "." + std::string(-wholeDigits, '0') + decimal.digits;
    }
    return decimal.digits.substr(0, wholeDigits) + "." + decimal.digits.substr(wholeDigits);
}

std::string exponentForm(const Decimal& decimal, char exponentLetter) {
    const int count = static_cast<int>(decimal.digits.size());
    const int firstDigitExponent = decimal.lastDigitExponent + count - 1;
    std::string text(1, decimal.digits[0]);
    if (count > 1) {
        text += "." + decimal.digits.substr(1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "%c%c%02d", exponentLetter,
                  firstDigitExponent < 0 ? '-' : '+', std::abs(firstDigitExponent));
    return text + exponent;
}

std::string floatingText(double value, Precision precision) {
    if (!std::isfinite(value)) {
        throw RunError(errorCode::overflow);
    }
    // Negative zero compares equal too, so it loses its sign.
    if (value == 0) {
        return " 0";
    }
    Decimal decimal = roundedDecimal(std::fabs(value), precision.significantDigits);
    const int count = static_cast<int>(decimal.digits.size());
    // Fixed form is used when no more than the precision's number of places is needed on either
    // side of the point. In single precision 9999999 stays fixed and 10000000 becomes 1E+07;
    // .0000001 stays fixed and .00000012 becomes 1.2E-07.
    const bool fixed = decimal.lastDigitExponent >= -precision.significantDigits &&
                       count + decimal.lastDigitExponent <= precision.significantDigits;
    return signPosition(value < 0) +
           (fixed ? fixedForm(decimal) : exponentForm(decimal, precision.exponentLetter));
}

}  // namespace

std::string numberText(int value) {
    return signPosition(value < 0) + std::to_string(std::abs(static_cast<long>(value)));
}

std::string numberText(float value) {
    return floatingText(value, singlePrecision);
}

std::string numberText(double value) {
    return floatingText(value, doublePrecision);
}

}  // namespace orvanel
