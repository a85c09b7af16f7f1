#include "console/music_string.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

using Entries = std::vector<ToneEntry>;

Entries entriesOf(const MusicScore& score) {
    Entries entries;
    for (const MusicEntry& e : score.entries) {
        entries.push_back(e.entry);
    }
    return entries;
}

Entries play(std::string_view text, MusicState start = {}) {
    MusicScore score = interpretMusic(text, start);
    EXPECT_FALSE(score.failed) << text;
    return entriesOf(score);
}

ToneEntry note(int hz, int units) { return {hz, units}; }
ToneEntry rest(int units) { return {std::nullopt, units}; }

TEST(MusicString, TheErrorTunePlaysThreeQuarterNotesOf234And33Units) {
    EXPECT_EQ(play("l4mnt130o3caf"), (Entries{note(523, 234), rest(33), note(880, 234), rest(33),
                                             note(699, 234), rest(33)}));
}

}  // namespace
}  // namespace orvanel
