/*
 * Checks how terminal bytes become PC key presses. Most tests run a table of byte strings through
 * a fresh decoder, one byte at a time, then call timeOut and compare the collected keys. Others
 * take the key sequences from the terminal description named by TERM and either look them up or
 * hand them to a decoder. The last ones watch the waiting state and push random bytes through a
 * single decoder to check the form of what comes out.
 */
#include "console/terminal/key_decoder.h"

#include "console/terminal/terminal_kind.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace orvanel::terminal {
namespace {

// Feeding single bytes means that no sequence ever arrives whole, so the decoder must keep its
// state between calls. The closing timeOut settles what is still pending: a lone Esc comes out as
// chr(27), while an unfinished Esc [ gives nothing.
std::vector<KeyPress> decode(std::string_view bytes, bool utf8 = true) {
    KeyDecoder decoder(utf8);
    std::vector<KeyPress> keys;
    for (char byte : bytes) {
        decoder.feed(static_cast<std::uint8_t>(byte), keys);
    }
    decoder.timeOut(keys);
    return keys;
}

// A key without a character has character 0 and is told by its scan code, such as 72 for up.
KeyPress ext(std::uint8_t scan) {
    return KeyPress{0, scan};
}
// A key with a character leaves the scan code 0, so the two forms never compare equal.
KeyPress chr(std::uint8_t code) {
    return KeyPress{code, 0};
}

// The bytes are a std::string so that a row can hold a NUL, which would end a C string early.
struct Case {
    const char* what;
    std::string bytes;
    std::vector<KeyPress> keys;
};

// Some rows turn on where a sequence ends. In the overlong one the A still closes the sequence and
// is swallowed with it, so only b comes out. In the broken UTF-8 one, x is no continuation of
// 0xc3, so the lead byte is dropped and x kept. The five bytes CR LF LF CR CR give four Enters,
// because only an LF straight after a CR is absorbed.
TEST(KeyDecoder, TerminalSequencesBecomePcKeys) {
    const std::vector<Case> cases = {
        // arrows: normal and application cursor mode (xterm, tmux), with modifiers
        {"up", "\x1b[A", {ext(72)}},
        {"down", "\x1b[B", {ext(80)}},
        {"right", "\x1b[C", {ext(77)}},
        {"left", "\x1b[D", {ext(75)}},
        {"application up", "\x1bOA", {ext(72)}},
        {"application down", "\x1bOB", {ext(80)}},
        {"application right", "\x1bOC", {ext(77)}},
        {"application left", "\x1bOD", {ext(75)}},
        {"ctrl up", "\x1b[1;5A", {ext(72)}},
        // the keypad in application mode (tmux with Num Lock on): what the keys' faces say
        {"keypad 8 4 6 2", "\x1bOx\x1bOt\x1bOv\x1bOr", {chr('8'), chr('4'), chr('6'), chr('2')}},
        {"keypad 0 1 3 5 7 9 .",
         "\x1bOp\x1bOq\x1bOs\x1bOu\x1bOw\x1bOy\x1bOn",
         {chr('0'), chr('1'), chr('3'), chr('5'), chr('7'), chr('9'), chr('.')}},
        {"keypad enter and signs",
         "\x1bOM\x1bOk\x1bOm\x1bOj\x1bOo",
         {chr(13), chr('+'), chr('-'), chr('*'), chr('/')}},
        // the keypad with Num Lock off in numeric mode: the cursor and editing keys
        {"keypad arrows num lock off", "\x1b[A\x1b[D", {ext(72), ext(75)}},
        {"keypad 5 num lock off", "\x1b[E\x1bOE\x1b[G", {}},
        // editing keys: xterm and tmux forms
        {"home end xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", {ext(71), ext(79), ext(71), ext(79)}},
        {"home end tmux", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {ext(71), ext(79), ext(71), ext(79)}},
        {"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {ext(82), ext(83), ext(73), ext(81)}},
        // function keys
        {"F1-F4 xterm", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
        {"F1-F5 numbered", "\x1b[11~\x1b[15~", {ext(59), ext(63)}},
        {"F6-F10",
         "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {ext(64), ext(65), ext(66), ext(67), ext(68)}},
        {"F1 linux console", "\x1b[[A\x1b[[E", {ext(59), ext(63)}},
        {"F11 and F12 are not PC keys here", "\x1b[23~\x1b[24~", {}},
        // plain keys
        {"enter CR, LF, and CR LF as one", "\r\n\n\r\r", {chr(13), chr(13), chr(13), chr(13)}},
        {"backspace 8 and 127", "\x08\x7f", {chr(8), chr(8)}},
        {"ctrl c", "\x03", {chr(3)}},
        {"letters digits space", "aZ2 ", {chr('a'), chr('Z'), chr('2'), chr(' ')}},
        {"lone esc", "\x1b", {chr(27)}},
        {"esc then a key", "\x1bq", {chr(27), chr('q')}},
        {"esc esc", "\x1b\x1b", {chr(27), chr(27)}},
        {"nul is dropped", std::string(1, '\0'), {}},
        // reports and broken sequences give nothing, and what follows still counts
        {"device report", "\x1b[?1;2cA", {chr('A')}},
        {"late background answers",
         "\x1b]11;rgb:0/0/0\aA\x1b]11;rgb:f/f/f\x1b\\B",
         {chr('A'), chr('B')}},
        {"late answers ended by a lone escape",
         "\x1b]4;255;rgb:e/e/e\x1b\x1b]11;rgb:0/0/0\x1b\x1b[?1;2cA\x1b]11;rgb:0/0/0\x1b"
         "B",
         {chr('A'), chr('B')}},
        {"focus event", "\x1b[I", {}},
        {"unfinished then key", "\x1b[1;\x03", {chr(3)}},
        {"unfinished at the end", "\x1b[", {}},
        {"overlong sequence", "\x1b[" + std::string(40, '1') + "Ab", {chr('b')}},
        // typed letters outside ASCII
        {"utf-8 e acute", "\xc3\xa9", {chr(130)}},
        {"utf-8 sharp s and pound", "\xc3\x9f\xc2\xa3", {chr(225), chr(156)}},
        {"utf-8 without a glyph", "\xe2\x82\xac", {}},
        {"broken utf-8", "\xc3x\xff\x80", {chr('x')}},
        {"surrogate", "\xed\xa0\x80", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
    }
}

// A terminal whose description names other sequences (a VT52 sends ESC A for up and ESC P for
// F1) still steers, and the common sequences still work beside them.
TEST(KeyDecoder, TheTerminalsOwnKeysComeFirst) {
    // The literals are split after \x1b because a hex escape takes every hex digit that follows:
    // "\x1bA" would be read as the single escape 1bA. The last entry shares its beginning Esc ?
    // with input that goes on differently, which the cases below use.
    const std::vector<TerminalKey> vt52 = {{"\x1b"
                                            "A",
                                            ext(72)},
                                           {"\x1b"
                                            "B",
                                            ext(80)},
                                           {"\x1b"
                                            "P",
                                            ext(59)},
                                           {"\x1b?y", ext(68)}};
    // With Esc ? z, the first two bytes could still become Esc ? y, so they must be held back. The
    // z rules that out, and all three bytes then come out as separate keys in the order typed.
    const std::vector<Case> cases = {
        {"up and down",
         "\x1b"
         "A\x1b"
         "B",
         {ext(72), ext(80)}},
        {"F1 and a key beginning with Esc ?", "\x1bP\x1b?y", {ext(59), ext(68)}},
        {"the common sequences beside", "\x1b[D\x1bOC", {ext(75), ext(77)}},
        {"Esc and a key that is none of them", "\x1bq", {chr(27), chr('q')}},
        {"a beginning that goes on otherwise", "\x1b?z", {chr(27), chr('?'), chr('z')}},
        {"a lone Esc", "\x1b", {chr(27)}},
    };
    for (const Case& c : cases) {
        // A new decoder for each row keeps an unfinished sequence from leaking into the next one.
        KeyDecoder decoder(true, vt52);
        std::vector<KeyPress> keys;
        for (char byte : c.bytes) {
            decoder.feed(static_cast<std::uint8_t>(byte), keys);
        }
        decoder.timeOut(keys);
        EXPECT_EQ(keys, c.keys) << c.what;
    }
}

// The terminal kind the description of that type gives, TERM as it was afterwards.
TerminalKind describedAs(const char* type) {
    // The value is copied because setenv may invalidate the pointer getenv returned. Afterwards
    // the pointer is only tested for null, which tells an unset TERM from an empty one.
    const char* before = std::getenv("TERM");
    const std::string saved = before ? before : "";
    setenv("TERM", type, 1);
    // The probe has to run while TERM still names the wanted type, so it comes before the
    // restoring below.
    TerminalKind kind = probeTerminal(-1);
    if (before) {
        setenv("TERM", saved.c_str(), 1);
    } else {
        unsetenv("TERM");
    }
    return kind;
}

// The keys come from the description of the terminal in use: a VT52's arrows are ESC A to D.
TEST(DescribedKeys, ComeFromTheTerminalsDescription) {
    TerminalKind kind = describedAs("vt52");
    ASSERT_TRUE(kind.known) << "the terminfo database has no vt52";
    // Gives the first sequence listed for a key, or an empty string if there is none, so a missing
    // key shows up as a failed comparison.
    auto sequenceOf = [&](KeyPress key) {
        for (const TerminalKey& known : kind.keys) {
            if (known.key == key) {
                return known.sequence;
            }
        }
        return std::string();
    };
    EXPECT_EQ(sequenceOf(ext(72)),
              "\x1b"
              "A");
    EXPECT_EQ(sequenceOf(ext(75)),
              "\x1b"
              "D");
    EXPECT_EQ(sequenceOf(ext(59)),
              "\x1b"
              "P");
}

// xterm's description names the keypad's corners by their application-mode sequences, which are
// the digits 7 9 1 3 of tmux's keypad with Num Lock on: they stay digits.
TEST(DescribedKeys, LeaveTheKeypadsDigitsDigits) {
    TerminalKind kind = describedAs("xterm");
    ASSERT_TRUE(kind.known) << "the terminfo database has no xterm";
    // The description's keys go in just as the VT52 table did, where they can take precedence over
    // the common sequences. If Esc O w were taken for Home, the first result would be ext(71) and
    // not '7'. The arrow and Enter at the end show that other application-mode keys still work.
    KeyDecoder decoder(true, kind.keys);
    std::vector<KeyPress> keys;
    for (char byte : std::string_view("\x1bOw\x1bOy\x1bOq\x1bOs\x1bOu\x1bOA\x1bOM")) {
        decoder.feed(static_cast<std::uint8_t>(byte), keys);
    }
    EXPECT_EQ(keys, (std::vector<KeyPress>{chr('7'), chr('9'), chr('1'), chr('3'), chr('5'),
                                           ext(72), chr(13)}));
}

// Codes are translated to the PC character set: Latin-1 0xe9 becomes 130, the same key that the
// UTF-8 bytes c3 a9 give, and 0xc4 becomes 142. Bytes without a counterpart there give no key.
TEST(KeyDecoder, Latin1BytesInALocaleThatIsNotUtf8) {
    EXPECT_EQ(decode("\xe9\xc4", false), (std::vector<KeyPress>{chr(130), chr(142)}));
    EXPECT_EQ(decode("\x85\xa4", false), (std::vector<KeyPress>{}));  // C1 control, currency
}

// No timeOut is called here: the final A alone must both deliver the key and end the waiting.
// Until then the Esc may not be reported, or up would arrive as an Esc followed by stray
// characters.
TEST(KeyDecoder, EscWaitsOnlyWhileASequenceMayFollow) {
    KeyDecoder decoder(true);
    std::vector<KeyPress> keys;
    decoder.feed(0x1b, keys);
    EXPECT_TRUE(decoder.waiting());
    EXPECT_TRUE(keys.empty());
    decoder.feed('[', keys);
    decoder.feed('A', keys);
    EXPECT_FALSE(decoder.waiting());
    EXPECT_EQ(keys, (std::vector<KeyPress>{ext(72)}));
}

TEST(KeyDecoder, RandomBytesGiveOnlyWellFormedKeys) {
    // The fixed seed repeats the same bytes on each run, so a failure can be reproduced.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    KeyDecoder decoder(true);
    std::vector<KeyPress> keys;
    for (int count = 0; count < 200000; ++count) {
        decoder.feed(static_cast<std::uint8_t>(byte(random)), keys);
    }
    decoder.timeOut(keys);
    // Without this check, a decoder that dropped everything would pass, as the loop below would
    // have nothing to examine.
    ASSERT_FALSE(keys.empty());
    for (const KeyPress& key : keys) {
        if (key.character == 0) {
            // Allowed are F1 to F10 (59 to 68) and the cursor and editing keys from 71 to 83. The
            // gaps 74, 76 and 78 are the keypad's minus, 5 and plus, which come as characters or
            // not at all. A press with both fields 0 fails here too.
            bool known = (key.scanCode >= 59 && key.scanCode <= 68) ||
                         (key.scanCode >= 71 && key.scanCode <= 83 && key.scanCode != 74 &&
                          key.scanCode != 76 && key.scanCode != 78);
            EXPECT_TRUE(known) << int(key.scanCode);
        } else {
            // Backspace sent as 127 must have become 8, and a line feed 13, so neither raw code
            // may appear.
            EXPECT_EQ(key.scanCode, 0);
            EXPECT_NE(key.character, 0x7f);
            EXPECT_NE(key.character, 10);
        }
    }
}

}  // namespace
}  // namespace orvanel::terminal
