// The cell memory on a terminal that cannot address its cursor: every row that changes is
// printed as a plain line, so that messages still reach the user.
#pragma once

#include <array>
#include <string>

#include "console/terminal/display.h"

namespace orvanel::terminal {

class LineDisplay : public Display {
  public:
    LineDisplay(int outFd, bool utf8) : outFd_(outFd), utf8_(utf8) {}

    bool showsClasses() const override { return false; }
    bool paint(const DisplayState& state, Instant now) override;
    std::optional<Instant> nextChange(const DisplayState&, Instant) const override {
        return std::nullopt;
    }
    void leave() override {}
    void abandon() override {}
    bool holdForHandOver() override { return false; }

    // The text of one row as printed: glyphs of the shown cells, trailing blanks dropped.
    static std::string rowText(const DisplayState& state, int row, bool utf8);

  private:
    int outFd_;
    bool utf8_;
    std::array<std::string, 25> printed_{};
};

}  // namespace orvanel::terminal
