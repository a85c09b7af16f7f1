/*
 * Converts UTF-8 bytes to code points and a single code point back to bytes. The decoder takes the
 * sequence length from the lead byte and then gathers six bits from each following byte; the
 * encoder splits a code point the same way. One bad sequence makes the whole decoding fail, with
 * no partial result.
 */
#include "tools/title/utf8.h"

namespace orvanel::tools {

std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string codePoints;
    std::size_t at = 0;
    while (at < text.size()) {
        auto lead = static_cast<unsigned char>(text[at]);
        std::size_t followers = 0;
        char32_t codePoint = lead;
        // The tests run from the highest lead down, since each later one would also match the
        // larger values. A lead below 80h matches none and is its own code point.
        if (lead >= 0xF0 && lead < 0xF8) {
            followers = 3;
            codePoint = lead & 0x07;
        } else if (lead >= 0xE0) {
            followers = 2;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xC0) {
            followers = 1;
            codePoint = lead & 0x1F;
        } else if (lead >= 0x80) {
            return std::nullopt;
        }
        // Leads from F8h up entered the E0h branch and are refused here. The second test finds a
        // cut sequence before its bytes are read: E2h with one byte after it gives 0 + 2 >= 2.
        if (lead >= 0xF8 || at + followers >= text.size()) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k <= followers; ++k) {
            auto next = static_cast<unsigned char>(text[at + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // For E2h 96h 93h the value grows from 2h to 96h to 2593h.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        codePoints.push_back(codePoint);
        at += followers + 1;
    }
    return codePoints;
}

std::string encodeUtf8(char32_t codePoint) {
    std::string text;
    if (codePoint < 0x80) {
        text.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    return text;
}

}  // namespace orvanel::tools
