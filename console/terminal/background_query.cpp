#include "console/terminal/background_query.h"

#include <array>
#include <charconv>
#include <optional>

namespace orvanel::terminal {

namespace {

constexpr std::string_view question = "\x1b]4;255;?\x1b\\\x1b]11;?\x1b\\\x1b[c";
constexpr std::string_view answerStart = "\x1b]11;";
constexpr std::string_view paletteAnswerStart = "\x1b]4;255;";
constexpr std::string_view attributesStart = "\x1b[?";
constexpr char escape = '\x1b';
constexpr char bell = '\a';
constexpr std::string_view stringEnd = "\x1b\\";
// Bytes held while an answer may be coming; past them the beginning was none, and they are keys.
constexpr std::size_t longestAnswer = 4096;
// Dark: a luminance below a third of white's, as dark themes are and light ones are not.
constexpr double darkLuminance = 1.0 / 3.0;

// Where the answer that starts at `start` ends (just after it), if it has ended: at a bell, at
// the string end, or at an escape that another byte follows (rxvt-unicode ends its answers so).
std::optional<std::size_t> endOfString(std::string_view text, std::size_t start) {
    constexpr std::size_t opening = 2;  // the escape and the bracket
    for (std::size_t at = start + opening; at < text.size(); ++at) {
        if (text[at] == bell) {
            return at + 1;
        }
        if (text.substr(at, stringEnd.size()) == stringEnd) {
            return at + stringEnd.size();
        }
        if (text[at] == escape && at + 1 < text.size()) {
            return at + 1;
        }
    }
    return std::nullopt;
}

enum class Shape { none, beginning, whole };

struct Found {
    Shape shape = Shape::none;
    std::size_t end = 0;
};

// Whether the text at `start` is, or begins, an answer of the string kind that `opening` starts.
Found stringAnswer(std::string_view text, std::size_t start, std::string_view opening) {
    std::string_view rest = text.substr(start);
    if (rest.size() < opening.size()) {
        return {opening.starts_with(rest) ? Shape::beginning : Shape::none};
    }
    if (!rest.starts_with(opening)) {
        return {};
    }
    if (auto ended = endOfString(text, start)) {
        return {Shape::whole, *ended};
    }
    return {Shape::beginning};
}

// The device attributes answer: ESC [ ? then digits and semicolons, ended by c.
Found attributesAnswer(std::string_view text, std::size_t start) {
    std::string_view rest = text.substr(start);
    if (rest.size() < attributesStart.size()) {
        return {attributesStart.starts_with(rest) ? Shape::beginning : Shape::none};
    }
    if (!rest.starts_with(attributesStart)) {
        return {};
    }
    for (std::size_t at = attributesStart.size(); at < rest.size(); ++at) {
        char c = rest[at];
        if (c == 'c') {
            return {Shape::whole, start + at + 1};
        }
        if ((c < '0' || c > '9') && c != ';') {
            return {};
        }
    }
    return {Shape::beginning};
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

std::string_view TerminalAnswers::questions() {
    return question;
}

void TerminalAnswers::take(std::string_view bytes, std::string& keys) {
    if (!waiting_) {
        keys.append(bytes);
        return;
    }
    held_.append(bytes);
    std::size_t at = 0;
    while (waiting_ && at < held_.size()) {
        std::size_t start = held_.find(escape, at);
        if (start == std::string::npos) {
            break;
        }
        keys.append(held_, at, start - at);
        at = takeAnswerAt(start, keys);
        if (at == std::string::npos) {
            held_.erase(0, start);  // an answer may be on its way
            return;
        }
    }
    keys.append(held_, at);
    held_.clear();
}

std::size_t TerminalAnswers::takeAnswerAt(std::size_t start, std::string& keys) {
    Found palette = stringAnswer(held_, start, paletteAnswerStart);
    Found colour = stringAnswer(held_, start, answerStart);
    Found attributes = attributesAnswer(held_, start);
    if (palette.shape == Shape::whole) {
        fullPalette_ = true;
        return palette.end;
    }
    if (colour.shape == Shape::whole) {
        background_ = backgroundOf(std::string_view(held_).substr(start, colour.end - start));
        return colour.end;
    }
    if (attributes.shape == Shape::whole) {
        waiting_ = false;  // the last answer: no other follows
        return attributes.end;
    }
    bool beginning = palette.shape == Shape::beginning || colour.shape == Shape::beginning ||
                     attributes.shape == Shape::beginning;
    if (beginning && held_.size() - start <= longestAnswer) {
        return std::string::npos;
    }
    keys.push_back(escape);  // an Esc, or a key's sequence: the decoder tells
    return start + 1;
}

void TerminalAnswers::stopWaiting(std::string& keys) {
    keys.append(held_);
    held_.clear();
    waiting_ = false;
}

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
