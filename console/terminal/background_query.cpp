#include "console/terminal/background_query.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <optional>

namespace orvanel::terminal {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view question = "\x1b]4;255;?\x1b\\\x1b]11;?\x1b\\\x1b[c";
constexpr std::string_view answerStart = "\x1b]11;";
constexpr std::string_view paletteAnswerStart = "\x1b]4;255;";
constexpr std::string_view attributesStart = "\x1b[?";
constexpr char bell = '\a';
constexpr std::string_view stringEnd = "\x1b\\";
constexpr std::size_t longestWait = 4096;  // bytes kept while waiting; the rest are keys
// Dark: a luminance below a third of white's, as dark themes are and light ones are not.
constexpr double darkLuminance = 1.0 / 3.0;

// Where the answer that starts at `start` ends (just after it), if it has ended: at a bell, at
// the string end, or at an escape that another answer follows (rxvt-unicode ends its answers so).
std::optional<std::size_t> endOfString(std::string_view text, std::size_t start) {
    constexpr std::size_t opening = 2;  // the escape and the bracket
    for (std::size_t at = start + opening; at < text.size(); ++at) {
        if (text[at] == bell) {
            return at + 1;
        }
        if (text.substr(at, stringEnd.size()) == stringEnd) {
            return at + stringEnd.size();
        }
        if (text[at] == stringEnd[0] && at + 1 < text.size()) {
            return at + 1;
        }
    }
    return std::nullopt;
}

// Takes the answer that begins with `start` out of what was heard; false if there is none.
bool takeAnswer(std::string& heard, std::string_view start, std::string* answer) {
    std::size_t at = heard.find(start);
    if (at == std::string::npos) {
        return false;
    }
    auto ended = endOfString(heard, at);
    if (!ended) {
        return false;
    }
    if (answer != nullptr) {
        *answer = heard.substr(at, *ended - at);
    }
    heard.erase(at, *ended - at);
    return true;
}

std::optional<std::size_t> endOfAttributes(std::string_view text, std::size_t start) {
    for (std::size_t at = start + attributesStart.size(); at < text.size(); ++at) {
        char c = text[at];
        if (c == 'c') {
            return at + 1;
        }
        if ((c < '0' || c > '9') && c != ';') {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// One colour component of 1 to 4 hexadecimal digits, as a fraction of its largest value.
std::optional<double> component(std::string_view digits) {
    constexpr std::size_t mostDigits = 4;
    constexpr int hexadecimal = 16;
    if (digits.empty() || digits.size() > mostDigits) {
        return std::nullopt;
    }
    unsigned value = 0;
    auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hexadecimal);
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    double largest = static_cast<double>((1u << (4 * digits.size())) - 1);
    return value / largest;
}

}  // namespace

Background backgroundOf(std::string_view answer) {
    if (!answer.starts_with(answerStart)) {
        return Background::unknown;
    }
    answer.remove_prefix(answerStart.size());
    if (answer.ends_with(bell)) {
        answer.remove_suffix(1);
    } else if (answer.ends_with(stringEnd)) {
        answer.remove_suffix(stringEnd.size());
    } else if (answer.ends_with(stringEnd[0])) {
        answer.remove_suffix(1);
    }
    constexpr std::string_view rgb = "rgb:";
    if (!answer.starts_with(rgb)) {
        return Background::unknown;
    }
    answer.remove_prefix(rgb.size());
    std::array<double, 3> colour{};
    for (std::size_t index = 0; index < colour.size(); ++index) {
        std::size_t slash = answer.find('/');
        bool last = index + 1 == colour.size();
        if (last == (slash != std::string_view::npos)) {
            return Background::unknown;
        }
        auto value = component(answer.substr(0, slash));
        if (!value) {
            return Background::unknown;
        }
        colour[index] = *value;
        answer.remove_prefix(last ? answer.size() : slash + 1);
    }
    constexpr double red = 0.2126;
    constexpr double green = 0.7152;
    constexpr double blue = 0.0722;
    double luminance = red * colour[0] + green * colour[1] + blue * colour[2];
    return luminance < darkLuminance ? Background::dark : Background::light;
}

BackgroundAnswer askBackground(int inFd, int outFd, std::chrono::milliseconds limit) {
    BackgroundAnswer result;
    if (write(outFd, question.data(), question.size()) != static_cast<ssize_t>(question.size())) {
        return result;
    }
    std::string heard;
    auto end = Clock::now() + limit;
    bool attributesHeard = false;
    for (;;) {
        std::size_t attributes = heard.find(attributesStart);
        if (attributes != std::string::npos) {
            if (endOfAttributes(heard, attributes)) {
                attributesHeard = true;
                break;
            }
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0 || heard.size() > longestWait) {
            break;
        }
        pollfd input{inFd, POLLIN, 0};
        if (poll(&input, 1, static_cast<int>(left.count()) + 1) <= 0) {
            continue;
        }
        std::array<char, 256> bytes{};
        ssize_t count = read(inFd, bytes.data(), bytes.size());
        if (count <= 0) {
            break;
        }
        heard.append(bytes.data(), static_cast<std::size_t>(count));
    }
    // the colour answers are taken while the last answer follows them: an escape that another
    // answer follows may be what ends one
    result.fullPalette = takeAnswer(heard, paletteAnswerStart, nullptr);
    std::string answer;
    if (takeAnswer(heard, answerStart, &answer)) {
        result.background = backgroundOf(answer);
    }
    if (attributesHeard) {
        std::size_t attributes = heard.find(attributesStart);
        if (auto ended = endOfAttributes(heard, attributes)) {
            heard.erase(attributes, *ended - attributes);
        }
    }
    result.typed = std::move(heard);
    return result;
}

std::string_view backgroundName(Background background) {
    switch (background) {
        case Background::dark:
            return "dark";
        case Background::light:
            return "light";
        case Background::unknown:
            break;
    }
    return "unknown";
}

Background backgroundNamed(std::string_view name) {
    if (name == "dark") {
        return Background::dark;
    }
    if (name == "light") {
        return Background::light;
    }
    return Background::unknown;
}

}  // namespace orvanel::terminal
