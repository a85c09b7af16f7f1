#include "console/terminal/key_decoder.h"

#include <charconv>
#include <optional>

#include "console/cp437_glyphs.h"

namespace orvanel::terminal {

namespace {

using keyCode::backspace;
using keyCode::enter;
using keyCode::escape;
constexpr std::uint8_t deleteByte = 0x7F;
constexpr std::size_t longestSequence = 32;
constexpr std::uint8_t firstFinal = 0x40;
constexpr std::uint8_t lastFinal = 0x7E;
constexpr std::uint8_t firstParameter = 0x20;
constexpr std::uint8_t bell = 0x07;
constexpr std::size_t longestString = 512;

KeyPress extended(std::uint8_t scan) {
    return KeyPress{0, scan};
}
KeyPress character(std::uint8_t code) {
    return KeyPress{code, 0};
}

std::optional<KeyPress> cursorOrFunctionKey(char final) {
    switch (final) {
        case 'A':
            return extended(scanCode::up);
        case 'B':
            return extended(scanCode::down);
        case 'C':
            return extended(scanCode::right);
        case 'D':
            return extended(scanCode::left);
        case 'H':
            return extended(scanCode::home);
        case 'F':
            return extended(scanCode::end);
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return extended(static_cast<std::uint8_t>(scanCode::f1 + (final - 'P')));
        default:
            return std::nullopt;
    }
}

// ESC [ n ~: the editing keys and the function keys by their numbers.
std::optional<KeyPress> numberedKey(int number) {
    constexpr int firstLowFunction = 11;  // F1 to F5 are 11 to 15
    constexpr int lastLowFunction = 15;
    constexpr int firstHighFunction = 17;  // F6 to F10 are 17 to 21
    constexpr int lastHighFunction = 21;
    constexpr std::uint8_t f6 = scanCode::f1 + 5;
    switch (number) {
        case 1:
        case 7:
            return extended(scanCode::home);
        case 2:
            return extended(scanCode::insert);
        case 3:
            return extended(scanCode::del);
        case 4:
        case 8:
            return extended(scanCode::end);
        case 5:
            return extended(scanCode::pageUp);
        case 6:
            return extended(scanCode::pageDown);
        default:
            break;
    }
    if (number >= firstLowFunction && number <= lastLowFunction) {
        return extended(static_cast<std::uint8_t>(scanCode::f1 + number - firstLowFunction));
    }
    if (number >= firstHighFunction && number <= lastHighFunction) {
        return extended(static_cast<std::uint8_t>(f6 + number - firstHighFunction));
    }
    return std::nullopt;
}

// ESC O x: the keypad in application mode. Terminals send these only where Num Lock is on
// (tmux, GNU screen, a terminal left in that mode), so each key is what its face says: the
// digits, the point, the signs and Enter. In a run the digits 8 4 6 2 still steer.
std::optional<KeyPress> keypadKey(char final) {
    constexpr char keypadZero = 'p';
    constexpr char keypadNine = 'y';
    if (final >= keypadZero && final <= keypadNine) {
        return character(static_cast<std::uint8_t>('0' + (final - keypadZero)));
    }
    switch (final) {
        case 'n':
            return character('.');
        case 'l':
            return character(',');
        case 'M':
            return character(enter);
        case 'X':
            return character('=');
        case 'j':
            return character('*');
        case 'k':
            return character('+');
        case 'm':
            return character('-');
        case 'o':
            return character('/');
        default:
            return cursorOrFunctionKey(final);
    }
}

std::optional<KeyPress> controlSequenceKey(std::string_view body, char final) {
    if (body.starts_with('[')) {  // the Linux console's F1 to F5: ESC [ [ A to E
        if (body.size() == 1 && final >= 'A' && final <= 'E') {
            return extended(static_cast<std::uint8_t>(scanCode::f1 + (final - 'A')));
        }
        return std::nullopt;
    }
    for (char c : body) {
        if ((c < '0' || c > '9') && c != ';') {
            return std::nullopt;  // private or intermediate bytes: a report, not a key
        }
    }
    if (final == '~') {
        int number = 0;
        auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), number);
        if (error != std::errc{} || end == body.data()) {
            return std::nullopt;
        }
        return numberedKey(number);
    }
    return cursorOrFunctionKey(final);
}

std::optional<KeyPress> sequenceKey(std::string_view held) {
    // held is ESC, the introducer, the body, the final byte
    char introducer = held[1];
    char final = held.back();
    std::string_view body = held.substr(2, held.size() - 3);
    if (introducer == '[') {
        return controlSequenceKey(body, final);
    }
    for (char c : body) {
        if ((c < '0' || c > '9') && c != ';') {
            return std::nullopt;
        }
    }
    return keypadKey(final);
}

}  // namespace

void KeyDecoder::feed(std::uint8_t byte, std::vector<KeyPress>& keys) {
    if (stringLength_ > 0) {
        // a terminal's late answer (ESC ] ... BEL or ESC \) is no key: dropped whole
        if (stringEscape_ && byte != '\\') {
            // an escape that another byte follows ended it, as rxvt-unicode ends its answers;
            // that byte begins afresh
            stringLength_ = 0;
            stringEscape_ = false;
            feed(byte, keys);
            return;
        }
        bool ended =
            byte == bell || (byte == '\\' && stringEscape_) || ++stringLength_ > longestString;
        stringEscape_ = byte == escape;
        if (ended) {
            stringLength_ = 0;
        }
        return;
    }
    if (discarding_) {
        // the rest of an over-long sequence, up to its final byte, is dropped
        if (byte >= firstParameter && byte < firstFinal) {
            return;
        }
        discarding_ = false;
        if (byte >= firstFinal && byte <= lastFinal) {
            return;
        }
    }
    if (!held_.empty()) {
        feedEscape(byte, keys);
    } else {
        feedText(byte, keys);
    }
}

bool KeyDecoder::feedTerminalKey(std::uint8_t byte, std::vector<KeyPress>& keys) {
    std::string bytes = held_ + static_cast<char>(byte);
    bool begun = false;
    for (const TerminalKey& known : terminalKeys_) {
        if (known.sequence == bytes) {
            held_.clear();
            keys.push_back(known.key);
            return true;
        }
        begun = begun || known.sequence.starts_with(bytes);
    }
    if (begun) {
        held_ = bytes;
    }
    return begun;
}

void KeyDecoder::feedEscape(std::uint8_t byte, std::vector<KeyPress>& keys) {
    if (feedTerminalKey(byte, keys)) {
        return;
    }
    if (held_.size() > 1 && held_[1] != '[' && held_[1] != 'O') {
        // the beginning of a terminal key that went on otherwise: Esc, then the rest as typed
        std::string rest = held_.substr(1) + static_cast<char>(byte);
        held_.clear();
        keys.push_back(character(escape));
        for (char typed : rest) {
            feed(static_cast<std::uint8_t>(typed), keys);
        }
        return;
    }
    if (held_.size() == 1) {
        if (byte == ']') {
            held_.clear();
            stringLength_ = 1;
            stringEscape_ = false;
            return;
        }
        if (byte == '[' || byte == 'O') {
            held_.push_back(static_cast<char>(byte));
            return;
        }
        held_.clear();
        keys.push_back(character(escape));  // Esc, then a key pressed with Alt or right after
        feed(byte, keys);
        return;
    }
    bool linuxFunctionKey = held_ == "\x1b[" && byte == '[';
    if (byte >= firstFinal && byte <= lastFinal && !linuxFunctionKey) {
        held_.push_back(static_cast<char>(byte));
        finishSequence(keys);
        return;
    }
    if ((byte >= firstParameter && byte < firstFinal) || linuxFunctionKey) {
        held_.push_back(static_cast<char>(byte));
        if (held_.size() > longestSequence) {
            held_.clear();
            discarding_ = true;
        }
        return;
    }
    held_.clear();  // a broken sequence is dropped; the byte starts afresh
    feed(byte, keys);
}

void KeyDecoder::finishSequence(std::vector<KeyPress>& keys) {
    if (auto key = sequenceKey(held_)) {
        keys.push_back(*key);
    }
    held_.clear();
}

void KeyDecoder::feedText(std::uint8_t byte, std::vector<KeyPress>& keys) {
    constexpr std::uint8_t continuationMask = 0xC0;
    constexpr std::uint8_t continuationBits = 0x80;
    if (utf8Missing_ > 0) {
        if ((byte & continuationMask) == continuationBits) {
            utf8Value_ = (utf8Value_ << 6) | (byte & 0x3F);
            if (--utf8Missing_ == 0) {
                if (auto code = codeOfGlyph(utf8Value_); code && *code >= 0x80) {
                    keys.push_back(character(*code));
                }
            }
            return;
        }
        utf8Missing_ = 0;  // a broken character is dropped
    }
    if (byte == 0) {
        return;  // Ctrl+Space would read as the start of an extended key
    }
    bool afterReturn = afterReturn_;
    afterReturn_ = byte == '\r';
    if (byte == '\n' && afterReturn) {
        return;  // a terminal in newline mode sends CR LF for one press of Enter
    }
    if (byte == '\r' || byte == '\n') {
        keys.push_back(character(enter));
    } else if (byte == backspace || byte == deleteByte) {
        keys.push_back(character(backspace));
    } else if (byte == escape) {
        held_.assign(1, static_cast<char>(escape));
    } else if (byte < 0x80) {
        keys.push_back(character(byte));
    } else if (!utf8_) {
        if (auto code = codeOfGlyph(byte); code && *code >= 0x80) {
            keys.push_back(character(*code));
        }
    } else if (byte >= 0xC2 && byte <= 0xDF) {
        utf8Value_ = byte & 0x1F;
        utf8Missing_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        utf8Value_ = byte & 0x0F;
        utf8Missing_ = 2;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        utf8Value_ = byte & 0x07;
        utf8Missing_ = 3;
    }
}

void KeyDecoder::timeOut(std::vector<KeyPress>& keys) {
    if (held_.size() == 1) {
        keys.push_back(character(escape));
    }
    held_.clear();
    utf8Missing_ = 0;
    discarding_ = false;
    stringLength_ = 0;
}

}  // namespace orvanel::terminal
