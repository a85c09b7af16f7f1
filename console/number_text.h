// The text form of a number, as printing, the number-as-text conversion and the data files write
// it.
#pragma once

#include <string>

namespace orvanel {

// A 16-bit integer: a sign position ("-" or a blank), then the digits.
std::string numberText(int value);
// A single-precision value: rounded to 7 significant digits, fixed or "E" exponent form.
std::string numberText(float value);
// A double-precision value: rounded to 16 significant digits, fixed or "D" exponent form.
std::string numberText(double value);

}  // namespace orvanel
