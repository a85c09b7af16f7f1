/*
 * Checks the text made from a number for its three types, chosen by the overload or type of the
 * argument: integer, single and double precision. The types differ in how many digits they keep
 * and in the exponent letter. A value that has no text raises a run error.
 */
#include "console/number_text.h"

#include <gtest/gtest.h>

#include <limits>

#include "console/run_error.h"
#include "tests/console/run_error_code.h"

namespace orvanel {
namespace {

TEST(NumberText, IntegersHaveASignPositionAndNoLeadingZeros) {
    struct Case {
        int value;
        const char* text;
    };
    // Zero and positive numbers have a blank where the minus sign would be, so the digits start in
    // the same position.
    for (const Case& c : {Case{0, " 0"}, Case{5, " 5"}, Case{-12, "-12"}, Case{-3, "-3"},
                          Case{32767, " 32767"}, Case{-32768, "-32768"}}) {
        EXPECT_EQ(numberText(c.value), c.text) << c.value;
    }
}

TEST(NumberText, SinglePrecisionUsesSevenDigitsAndTheEForm) {
    struct Case {
        float value;
        const char* text;
    };
    // The digits needed decide the form, not the size alone. 1e-7 fits in seven decimal places and
    // stays plain, while 1.5e-7 would need eight and gets an exponent. Ten million has eight
    // digits before the point, so it becomes 1E+07.
    for (const Case& c : {
             Case{0.0f, " 0"},
             Case{45360.0f, " 45360"},
             Case{0.5f, " .5"},
             Case{-0.5f, "-.5"},
             Case{1.5f, " 1.5"},
             Case{0.1f, " .1"},
             Case{1234567.0f, " 1234567"},
             Case{12345678.0f, " 1.234568E+07"},
             Case{10000000.0f, " 1E+07"},
             Case{-98765432.0f, "-9.876543E+07"},
             Case{1e-7f, " .0000001"},
             Case{1.5e-7f, " 1.5E-07"},
             Case{1e-8f, " 1E-08"},
             Case{2.0f / 3.0f, " .6666667"},
         }) {
        EXPECT_EQ(numberText(c.value), c.text) << c.value;
    }
}

TEST(NumberText, DoublePrecisionUsesSixteenDigitsAndTheDForm) {
    struct Case {
        double value;
        const char* text;
    };
    // The same rule with sixteen digits: 1e-16 is still plain and 1e-17 is not. The exponent has
    // at least two digits and grows to three for 1D+100.
    for (const Case& c : {
             Case{0.0, " 0"},
             Case{45360.0, " 45360"},
             Case{-5.0, "-5"},
             Case{12345678.0, " 12345678"},
             Case{1234567890123456.0, " 1234567890123456"},
             Case{12345678901234567.0, " 1.234567890123457D+16"},
             Case{0.25, " .25"},
             Case{1e-16, " .0000000000000001"},
             Case{1e-17, " 1D-17"},
             Case{1e100, " 1D+100"},
         }) {
        EXPECT_EQ(numberText(c.value), c.text) << c.value;
    }
}

TEST(NumberText, AValueBeyondAnyNumberIsAnOverflow) {
    EXPECT_EQ(runErrorCode([] { numberText(std::numeric_limits<double>::infinity()); }),
              errorCode::overflow);
}

}  // namespace
}  // namespace orvanel
