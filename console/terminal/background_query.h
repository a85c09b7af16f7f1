// Asks the terminal for the last colour of its palette (OSC 4, colour 255) and for its own
// background colour (OSC 11). A device attributes request follows them, which nearly every
// terminal answers, so its answer tells that no other is coming. Nothing waits for the answers:
// they are taken out of the terminal's input as they come, late, in pieces or mixed with keys.
#pragma once

#include <string>
#include <string_view>

namespace orvanel::terminal {

enum class Background { dark, light, unknown };

class TerminalAnswers {
  public:
    // The questions, sent once; their answers come in this order.
    static std::string_view questions();

    // Takes bytes read from the terminal: the answers among them are kept, and the bytes that
    // are no part of one are appended to `keys`, in the order they came. Bytes that may be the
    // beginning of an answer are held until the next bytes tell.
    void take(std::string_view bytes, std::string& keys);
    // No more answers are waited for: what is held is keys, and later bytes pass as they come.
    void stopWaiting(std::string& keys);
    // Whether the last answer is still to come.
    bool waiting() const { return waiting_; }
    // Whether bytes are held that may begin an answer (an Esc typed alone among them).
    bool holding() const { return !held_.empty(); }
    // Whether what is held has begun an answer beyond doubt: more than an Esc and its bracket,
    // which a key's sequence may also begin with.
    bool answering() const { return held_.size() > answerOpening; }

    Background background() const { return background_; }
    // It answered for colour 255: it shows 256 colours, whatever its description says.
    bool fullPalette() const { return fullPalette_; }

  private:
    static constexpr std::size_t answerOpening = 2;

    // Takes the answer that begins at `start` of what is held; the end of what was looked at.
    std::size_t takeAnswerAt(std::size_t start, std::string& keys);

    std::string held_;
    bool waiting_ = true;
    Background background_ = Background::unknown;
    bool fullPalette_ = false;
};

// The background an answer names ("\x1b]11;rgb:RRRR/GGGG/BBBB" and its end), if it is one.
Background backgroundOf(std::string_view answer);

// The background as it is handed to the program started next, and read back there.
std::string_view backgroundName(Background background);
Background backgroundNamed(std::string_view name);

}  // namespace orvanel::terminal
