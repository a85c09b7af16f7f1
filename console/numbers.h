// Clock text, the random generator and the conversions the programs' arithmetic relies on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvanel {

class Machine;

// The time of day as "hh:mm:ss", the seconds rounded to the nearest second (hours not wrapped).
std::string clockText(Machine& machine);

// The programs' pseudo-random numbers: a 24-bit seed, 5 at every program start.
class RandomGenerator {
  public:
    // Advances the seed and returns it as a fraction 0 <= r < 1, in steps of 2^-24.
    float randomFraction();

  private:
    std::uint32_t seed_ = 5;
};

// The nearest 16-bit integer, halves away from zero; outside -32768 to 32767 is error 6.
std::int16_t roundToInteger(double value);

// The largest whole number not above the value, in the value's own precision.
float floorValue(float value);
double floorValue(double value);

// base to the power exponent: a whole exponent by repeated multiplication, any other through
// logarithm and exponential. 0 to a negative power is error 11; anything to the power 0 is 1.
double power(double base, double exponent);

// Typed text as a number: blanks, tabs and line feeds skipped anywhere, then sign, digits, one
// point and an E or D exponent; the first other character ends it. No digits gives 0.
double numberFromText(std::string_view text);

}  // namespace orvanel
