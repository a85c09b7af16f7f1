// Turns the bytes a terminal sends for key presses into the key presses of a PC keyboard.
// Pure and total: any byte sequence gives well-formed key presses or nothing, never garbage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/key_codes.h"
#include "console/machine.h"

namespace orvanel::terminal {

// A key as the terminal's description says the terminal sends it: an escape sequence.
struct TerminalKey {
    std::string sequence;
    KeyPress key;
};

class KeyDecoder {
  public:
    // In a UTF-8 locale typed characters outside ASCII come as UTF-8, otherwise as Latin-1 bytes.
    // The terminal's own keys are looked for first, then the common xterm and VT sequences.
    explicit KeyDecoder(bool utf8, std::vector<TerminalKey> terminalKeys = {})
        : utf8_(utf8), terminalKeys_(std::move(terminalKeys)) {}

    // Takes in one byte; the key presses it completes are appended to `keys`.
    void feed(std::uint8_t byte, std::vector<KeyPress>& keys);
    // Whether bytes are held that the next byte may complete (an Esc may start a sequence).
    bool waiting() const { return !held_.empty() || utf8Missing_ > 0 || stringLength_ > 0; }
    // No more bytes came in time: a lone Esc is the Esc key, anything else unfinished is dropped.
    void timeOut(std::vector<KeyPress>& keys);

  private:
    void feedEscape(std::uint8_t byte, std::vector<KeyPress>& keys);
    void feedText(std::uint8_t byte, std::vector<KeyPress>& keys);
    void finishSequence(std::vector<KeyPress>& keys);
    // Whether the held bytes and this one are a terminal key (then given) or the beginning of one.
    bool feedTerminalKey(std::uint8_t byte, std::vector<KeyPress>& keys);

    bool utf8_;
    std::vector<TerminalKey> terminalKeys_;
    std::string held_;  // an escape sequence or UTF-8 character not yet complete
    char32_t utf8Value_ = 0;
    int utf8Missing_ = 0;
    bool discarding_ = false;
    bool afterReturn_ = false;      // the last byte was CR
    std::size_t stringLength_ = 0;  // bytes of a terminal's answer string being dropped
    bool stringEscape_ = false;     // its last byte was ESC
};

}  // namespace orvanel::terminal
