// The terminal key decoder on any byte stream, with the escape time running out anywhere: every
// key press is a character or an extended key the keyboard has, nothing is held after the time
// runs out, and the decoder then reads a plain key as itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/key_codes.h"
#include "console/terminal/key_decoder.h"
#include "tests/fuzz/fuzz_check.h"

namespace orvanel::fuzz {
namespace {

namespace scan = scanCode;

bool isKeyboardKey(const KeyPress& key) {
    constexpr std::uint8_t lastFunctionKey = scan::f1 + scan::functionKeys - 1;
    constexpr std::uint8_t editingKeys[] = {scan::home,   scan::up,  scan::pageUp, scan::left,
                                            scan::right,  scan::end, scan::down,   scan::pageDown,
                                            scan::insert, scan::del};
    if (key.character != 0) {
        return key.scanCode == 0;
    }
    return (key.scanCode >= scan::f1 && key.scanCode <= lastFunctionKey) ||
           std::ranges::count(editingKeys, key.scanCode) > 0;
}

// The first byte: the locale (bit 0) and how many bytes go by between two time-outs (0: none).
void decode(std::uint8_t setting, const std::uint8_t* bytes, std::size_t size) {
    terminal::KeyDecoder decoder(setting & 1);
    const std::size_t timeOutEvery = setting >> 1;
    std::vector<KeyPress> keys;
    for (std::size_t i = 0; i < size; ++i) {
        decoder.feed(bytes[i], keys);
        if (timeOutEvery != 0 && (i + 1) % timeOutEvery == 0) {
            decoder.timeOut(keys);
        }
    }
    decoder.timeOut(keys);
    check(!decoder.waiting(), "nothing is held once the time has run out");
    check(std::ranges::all_of(keys, isKeyboardKey), "every key press is a key of the keyboard");

    keys.clear();
    decoder.feed('q', keys);
    check(keys == std::vector<KeyPress>{KeyPress{'q', 0}}, "a plain key then reads as itself");
}

}  // namespace
}  // namespace orvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    orvanel::fuzz::decode(data[0], data + 1, size - 1);
    return 0;
}
