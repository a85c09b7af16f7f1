// Sends changed cells straight to the terminal: the shortest move to each, only the attribute
// and colour changes it needs, and the terminal's attributes kept from one update to the next
// (curses puts them back to normal after every update, which costs a dozen bytes a step).
#pragma once

#include <string>
#include <vector>

namespace orvanel::terminal {

// How a cell is drawn: curses attribute bits (bold, faint, underline, reverse) and colours, -1
// being the terminal's own.
struct Pen {
    unsigned attributes = 0;
    int foreground = -1;
    int background = -1;
    friend bool operator==(const Pen&, const Pen&) = default;
};

class CellWriter {
  public:
    // Takes the capabilities of the terminal curses works now.
    CellWriter();
    // Whether this terminal can be written this way at all.
    bool usable() const { return usable_; }
    // Curses has drawn: the attributes are back to normal and the cursor is somewhere else.
    void forget();
    // Appends what puts the terminal's attributes and colours back to normal, as curses takes
    // them to be before it draws and as the shell expects them after the program.
    void reset(std::string& out);
    // Those bytes alone.
    std::string resetBytes() const;
    // Appends to `out` what draws the glyph at row and column (from 0) of a terminal of that
    // height and width; false where it cannot be done safely (the last cell of a terminal that
    // scrolls when it is written), and then nothing is appended.
    bool cell(int row, int column, const Pen& pen, const std::string& glyph, int height, int width,
              std::string& out);
    void moveTo(int row, int column, std::string& out);

  private:
    // The bytes that set a colour, made by the terminal's description once for each colour.
    struct ColourBytes {
        int colour = -1;
        std::string bytes;
    };
    static const std::string& colourBytes(const std::string& format, std::vector<ColourBytes>& made,
                                          int colour);
    void setPen(const Pen& pen, std::string& out);

    bool usable_ = false;
    bool scrollsAtLastCell_ = false;
    std::string cursorAddress_, columnAddress_, rowAddress_, cursorLeft_, cursorRight_;
    std::string normal_, bold_, dim_, underline_, reverse_, originalColours_, foreground_,
        background_;
    std::vector<ColourBytes> foregrounds_, backgrounds_;  // a screen uses a few colours only
    Pen pen_;
    int row_ = -1;  // where the cursor is; -1 when not known
    int column_ = -1;
};

}  // namespace orvanel::terminal
