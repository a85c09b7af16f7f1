// numberFromText on any text: a finite number, the same with blanks put anywhere, and the value
// the C library reads from a plain decimal text.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/numbers.h"
#include "tests/fuzz/fuzz_check.h"

namespace orvanel::fuzz {
namespace {

constexpr std::size_t longestPlainText = 40;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sign, digits with at most one point, and an E exponent: the form both readers agree on.
bool isPlainDecimal(std::string_view text) {
    std::size_t at = 0;
    auto digits = [&] {
        std::size_t start = at;
        while (at < text.size() && isDigit(text[at])) {
            ++at;
        }
        return at - start;
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    std::size_t whole = digits();
    std::size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        fraction = digits();
    }
    if (whole + fraction == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (digits() == 0) {
            return false;
        }
    }
    return at == text.size();
}

void readNumber(std::string_view text, std::size_t blankAt) {
    double value = numberFromText(text);
    check(std::isfinite(value), "a number read is finite");

    std::string spaced(text);
    spaced.insert(std::min(blankAt, spaced.size()), " ");
    double spacedValue = numberFromText(spaced);
    check(spacedValue == value || (std::isnan(spacedValue) && std::isnan(value)),
          "a blank anywhere changes nothing");

    if (text.size() <= longestPlainText && isPlainDecimal(text)) {
        std::string terminated(text);
        errno = 0;
        double library = std::strtod(terminated.c_str(), nullptr);
        if (errno != ERANGE) {
            check(library == value, "a plain decimal reads as the C library reads it");
        }
    }
}

}  // namespace
}  // namespace orvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte says where the blank goes, the rest is the text.
    orvanel::fuzz::readNumber({reinterpret_cast<const char*>(data) + 1, size - 1}, data[0]);
    return 0;
}
