// A terminal emulator (libvterm) fed with the bytes a program sent, to read back what they show
// and in which attributes text written next would appear.
#pragma once

#include <ostream>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace orvanel::terminal {

class EmulatedScreen {
  public:
    EmulatedScreen(int rows, int columns);
    ~EmulatedScreen();
    EmulatedScreen(const EmulatedScreen&) = delete;
    EmulatedScreen& operator=(const EmulatedScreen&) = delete;

    void feed(std::string_view bytes);
    void resize(int rows, int columns);

    struct Look {
        bool bold = false;
        bool underline = false;
        bool reverse = false;
        bool blink = false;
        bool ownForeground = true;  // the terminal's own colours, none set by the program
        bool ownBackground = true;
        friend bool operator==(const Look&, const Look&) = default;
        friend void PrintTo(const Look& look, std::ostream* out);  // for the test's messages
    };
    // A cell's character and look, row and column from 1.
    char32_t character(int row, int column) const;
    Look look(int row, int column) const;
    // The look of what is written next.
    Look pen() const;

  private:
    VTerm* terminal_ = nullptr;
    VTermScreen* screen_ = nullptr;
};

}  // namespace orvanel::terminal
