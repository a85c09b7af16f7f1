/*
 * Compares the two sizes one dimension at a time and turns each shortfall into a phrase, so the
 * closing request names only what is lacking.
 */
#include "console/terminal/size_notice.h"

namespace orvanel::terminal {

namespace {

// "one line", "4 columns"
std::string howMany(int count, const char* unit) {
    std::string text = count == 1 ? "one" : std::to_string(count);
    return text + " " + unit + (count == 1 ? "" : "s");
}

}  // namespace

std::string sizeNotice(TerminalSize needed, TerminalSize has) {
    std::string notice = "The game needs a terminal of at least " + std::to_string(needed.columns) +
                         " columns by " + std::to_string(needed.lines) + " lines;\nthis one has " +
                         std::to_string(has.columns) + " by " + std::to_string(has.lines) + ".";
    // An empty string marks a dimension that is large enough, which the tests below rely on. With
    // 25 lines needed and 24 there it is "one line taller".
    std::string taller = has.lines < needed.lines
                             ? howMany(needed.lines - has.lines, "line") + " taller"
                             : std::string();
    std::string wider = has.columns < needed.columns
                            ? howMany(needed.columns - has.columns, "column") + " wider"
                            : std::string();
    if (taller.empty() && wider.empty()) {
        return notice;
    }
    // Joins two phrases, never a lone one.
    std::string both = !taller.empty() && !wider.empty() ? " and " : "";
    return notice + "\nPlease make the window " + taller + both + wider + ".";
}

}  // namespace orvanel::terminal
