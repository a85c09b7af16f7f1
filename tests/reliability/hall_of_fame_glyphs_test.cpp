// A dossier whose initials hold Esc, control sequences, BEL and other control codes, shown in the
// Hall of Fame of the real launcher on a pseudo-terminal: the terminal is sent those bytes only
// as printable glyphs, never as the sequences they spell.
#include <gtest/gtest.h>
#include <signal.h>

#include "console/cp437_glyphs.h"
#include "tests/reliability/play_on_pty.h"
#include "tests/support/launcher_answers.h"

namespace orvanel::test {
namespace {

using namespace std::chrono_literals;

std::string utf8(char32_t c) {
    std::string bytes;
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | c >> 6);
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xE0 | c >> 12);
        bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
    return bytes;
}

// The cells' bytes as the terminal should show them.
std::string glyphs(std::string_view cells) {
    std::string shown;
    for (char c : cells) {
        shown += utf8(glyphOf(static_cast<std::uint8_t>(c)));
    }
    return shown;
}

// The output's characters outside ASCII: empty when every one is a whole UTF-8 character and
// none is a C1 control; otherwise where the first bad one stands.
std::optional<std::size_t> firstBadCharacter(const std::string& output) {
    for (std::size_t at = 0; at < output.size();) {
        auto lead = static_cast<std::uint8_t>(output[at]);
        int following = lead < 0x80                    ? 0
                        : lead >= 0xC2 && lead <= 0xDF ? 1
                        : lead >= 0xE0 && lead <= 0xEF ? 2
                        : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                       : -1;
        if (following < 0 || at + following >= output.size()) {
            return at;
        }
        char32_t value = following == 0 ? lead : lead & (0x3F >> following);
        for (int i = 1; i <= following; ++i) {
            auto next = static_cast<std::uint8_t>(output[at + i]);
            if ((next & 0xC0) != 0x80) {
                return at;
            }
            value = value << 6 | (next & 0x3F);
        }
        if (value >= 0x80 && value <= 0x9F) {
            return at;
        }
        at += following + 1;
    }
    return std::nullopt;
}

TEST(HallOfFameGlyphs, InitialsReachTheTerminalOnlyAsGlyphs) {
    // A terminal would answer the first two, reset itself on the third and retitle its window on
    // the fourth.
    const std::string deviceStatus = "\x1b[6n\x01\x7f";
    const std::string eightBitStatus =
        "\x07\x9b"
        "5n";
    const std::string resetAndTitle =
        "\x1b"
        "c\x1b]0;X\x07";
    PlayOnPty play;
    Dossier dossier;
    dossier.returnRequest = request::changeOptions;
    dossier.mazeNumber = 12;  // level 2
    const std::string initials[] = {deviceStatus, eightBitStatus, resetAndTitle};
    for (int rank = 1; rank <= rankCount; ++rank) {
        dossier.highScores(rank, 2) = 5000 - 1000 * rank;
        dossier.initials(rank, 2) = initials[rank - 1];
    }
    play.folder.writeDossier(dossier);

    auto child = play.start("Orvanel");
    // No to every question: players, speed, scoring, sound, maze; typed ahead, they wait.
    ASSERT_TRUE(child->waitForOutput("Do you want to change the number", 10s));
    child->send(LauncherAnswers()
                    .keepPlayerCount(1)
                    .keepMarkerSpeed()
                    .keepScoringMethod()
                    .fullSound(false)
                    .keepMaze()
                    .keys());
    ASSERT_TRUE(child->waitForOutput("HALL OF FAME", 10s));
    ASSERT_TRUE(child->waitForOutput("(Press Spacebar to continue play.)", 10s));
    child->signal(SIGTERM);
    ASSERT_NE(child->waitForEnd(10s), -1);
    std::string output = child->output();
    // the programs ask the terminal for its palette and background once at their start: their
    // own questions
    for (const std::string question : {"\x1b]4;255;?\x1b\\", "\x1b]11;?\x1b\\"}) {
        for (auto at = output.find(question); at != std::string::npos; at = output.find(question)) {
            output.erase(at, question.size());
        }
    }

    // BEL stands for the beep, shown as nothing.
    EXPECT_NE(output.find(glyphs("\x1b[6n\x01\x7f")), std::string::npos);
    EXPECT_NE(output.find(glyphs("\x9b"
                                 "5n")),
              std::string::npos);
    EXPECT_NE(output.find(glyphs("\x1b"
                                 "c\x1b]0;X")),
              std::string::npos);
    for (const std::string sequence : {"\x1b[6n", "\x1b[5n",
                                       "\x1b"
                                       "c",
                                       "\x1b]", "\x07", "\x01", "\x7f"}) {
        EXPECT_EQ(output.find(sequence), std::string::npos) << testing::PrintToString(sequence);
    }
    auto bad = firstBadCharacter(output);
    EXPECT_FALSE(bad) << "a stray byte at " << *bad << ": "
                      << testing::PrintToString(output.substr(*bad, 8));
}

}  // namespace
}  // namespace orvanel::test
