// High scores: the ranking among the three best of a level, the initials for the archives, and
// the star screen with its entry.
#include <gtest/gtest.h>

#include <fstream>

#include "game/high_score_entry.h"
#include "tests/game/game_scenario.h"

namespace orvanel::test {
namespace {

// The scores run from rank 1 down to rank 3. The initials start as A, B and C, so initialsAfter
// shows which entry moved where.
struct RankCase {
    std::array<double, 3> before;
    double points;
    int rank;
    std::array<double, 3> after;  // with the new score in place
    std::array<const char*, 3> initialsAfter;
};

TEST(RankNewScore, PlacesTheScoreWithStrictComparisonsAndMovesInitialsWithScores) {
    const RankCase cases[] = {
        {{0, 0, 0}, 50, 1, {50, 0, 0}, {"NEW", "A", "B"}},
        {{100, 50, 10}, 200, 1, {200, 100, 50}, {"NEW", "A", "B"}},
        {{100, 50, 10}, 100, 2, {100, 100, 50}, {"A", "NEW", "B"}},  // a tie goes below
        {{100, 50, 10}, 60, 2, {100, 60, 50}, {"A", "NEW", "B"}},
        {{100, 50, 10}, 50, 3, {100, 50, 50}, {"A", "B", "NEW"}},
        {{100, 50, 10}, 11, 3, {100, 50, 11}, {"A", "B", "NEW"}},
    };
    for (const RankCase& c : cases) {
        Dossier dossier;
        const int level = 4;
        for (int rank = 1; rank <= 3; ++rank) {
            dossier.highScores(rank, level) = c.before[rank - 1];
            dossier.initials(rank, level) = std::string(1, static_cast<char>('A' + rank - 1));
        }
        // rankNewScore moves the entries from the new rank on down by one and returns the rank;
        // the new entry is then stored by the caller. With 100, 50, 10 and a new 60, the 50 goes
        // to rank 3, the 10 drops out, and 60 is written at rank 2.
        int rank = rankNewScore(dossier, level, c.points);
        dossier.highScores(rank, level) = c.points;
        dossier.initials(rank, level) = "NEW";
        EXPECT_EQ(rank, c.rank) << c.points;
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(dossier.highScores(r, level), c.after[r - 1]) << c.points << " rank " << r;
            EXPECT_EQ(dossier.initials(r, level), c.initialsAfter[r - 1]) << c.points;
        }
        EXPECT_EQ(dossier.highScores(1, level + 1), 0) << "other levels stay as they were";
    }
}

TEST(ArchivedInitials, BlankBecomesBlankAndCodeTwoAndLettersCapitals) {
    // Empty input and blanks alone give the same two-character mark, while a blank between letters
    // stays as it is.
    const std::string blankMark = {' ', '\x02'};
    EXPECT_EQ(archivedInitials(""), blankMark);
    EXPECT_EQ(archivedInitials(" "), blankMark);
    EXPECT_EQ(archivedInitials("   "), blankMark);
    EXPECT_EQ(archivedInitials("ab"), "AB");
    EXPECT_EQ(archivedInitials("x z"), "X Z");
    EXPECT_EQ(archivedInitials("a1!"), "A1!");
    EXPECT_EQ(archivedInitials("\x1b"
                               "q"),
              "\x1b"
              "Q");
}

// A scenario in which player 1 falls after three trail cells (15 points at speed 5, level 1)
// into a table that this score beats at rank 3, then leaves through the menu.
struct EntryScenario : GameScenario {
    // The base constructor has already put the corner route in as maze 1; this replaces it. The
    // down arrow for the first run is queued here, so whatever a test adds with when() comes after
    // it.
    EntryScenario() {
        mazes[1] = shortFallMaze();
        dossier.highScores(1, 1) = 100;
        dossier.highScores(2, 1) = 50;
        dossier.highScores(3, 1) = 10;
        dossier.initials(1, 1) = "AAA";
        dossier.initials(2, 1) = "BBB";
        dossier.initials(3, 1) = "CCC";
        when(entranceBlinking(), {keys::down});
    }
    // Queues the rest of the script: the keys at the star screen, Esc at the next ready wait, and
    // 3 in the menu. Leaving through the menu writes the dossier, which the tests then read back.
    void typeInitials(std::vector<KeyPress> presses) {
        when(shows(16, 30, "for the Maze Archives."), std::move(presses));
        when(entranceBlinking(), {keys::esc});
        when(shows(7, 21, "           Do you want to:"), {keys::typed('3')});
    }
};

// Turns each character into one key press, so \r ends an entry as Enter does and \b deletes.
std::vector<KeyPress> typedKeys(const std::string& text) {
    std::vector<KeyPress> presses;
    for (char c : text) {
        presses.push_back(keys::typed(c));
    }
    return presses;
}

TEST(EnterHighScore, ShowsTheStarScreenAndStoresTheInitialsAtTheirRank) {
    EntryScenario scenario;
    std::vector<std::string> screen;
    scenario.watch([&](sim::SimMachine& m) {
        // Taken once, at the first wait with the question and a visible cursor, when the entry is
        // open and the screen is complete.
        if (screen.empty() && m.display().cursorVisible &&
            m.rowText(15, 28, 53) == "Please enter your initials") {
            for (int row = 9; row <= 16; ++row) {
                screen.push_back(m.rowText(row, 25, 56));
            }
            EXPECT_EQ(m.character(6, 20), '*');
            EXPECT_EQ(m.attribute(6, 20), 141);
            EXPECT_EQ(m.character(19, 60), 179);
            EXPECT_EQ(m.character(20, 19), 196);
            EXPECT_EQ(m.attribute(9, 31), 15);
        }
    });
    // There is no Enter among the four keys: the third letter ends the entry by itself.
    scenario.typeInitials(typedKeys("xyzq"));
    bool hiddenCellsBeforeReveal = false;
    scenario.watch([&](sim::SimMachine& m) {
        // At the next ready wait every cell holds the shade block again, the arrow apart.
        if (entranceBlinking()(m) && !hiddenCellsBeforeReveal) {
            hiddenCellsBeforeReveal = true;
            for (int row = 1; row <= 25; ++row) {
                for (int column = 1; column <= 80; ++column) {
                    if (row != 1 || column != 2) {
                        EXPECT_EQ(m.character(row, column), 178) << row << "," << column;
                    }
                }
            }
        }
    });

    ScenarioEnd end = scenario.run();

    ASSERT_EQ(end.started, "`Orvanel");
    // Rows 9 to 16, columns 25 to 56.
    auto at = [](int column, const std::string& text) {
        std::string row = std::string(column - 25, ' ') + text;
        return row + std::string(32 - row.size(), ' ');
    };
    EXPECT_EQ(screen, (std::vector<std::string>{
                          at(31, "You have just scored"),
                          at(30, "         15 points."),
                          at(25, ""),
                          at(25, "This is the third highest score"),
                          at(34, "for Level 1."),
                          at(25, ""),
                          at(28, "Please enter your initials"),
                          at(30, "for the Maze Archives."),
                      }));
    Dossier stored = scenario.folder.readDossier();
    EXPECT_EQ(stored.highScores(1, 1), 100);
    EXPECT_EQ(stored.highScores(2, 1), 50);
    EXPECT_EQ(stored.highScores(3, 1), 15);
    EXPECT_EQ(stored.initials(3, 1), "XYZ") << "the fourth key is lost";
    EXPECT_EQ(stored.initials(2, 1), "BBB");
}

// The terminal closed at the ready wait after a high score: the score reaches the file as
// leaving through the menu would have written it, with no request, so the next start is fresh.
// A damaged dossier, never taken in, is left as it was.
TEST(EnterHighScore, AHangUpAfterwardsKeepsTheScoreForAFreshStart) {
    EntryScenario scenario;
    // A request is put in beforehand, so the check for none at the end shows that an old one is
    // not carried into the saved file.
    scenario.dossier.returnRequest = request::changeOptions;
    // typeInitials() would also queue Esc and the menu choice, which this run must not reach.
    scenario.when(shows(16, 30, "for the Maze Archives."), typedKeys("hup\r"));
    bool scored = false;
    scenario.watch([&](sim::SimMachine& m) {
        // The entrance also blinks before the first run, so scored has to be set first; without it
        // the game would end before there was a score.
        scored = scored || shows(16, 30, "for the Maze Archives.")(m);
        if (scored && entranceBlinking()(m)) {
            m.endFromOutsideAt(m.now());
        }
    });
    ScenarioEnd end = scenario.run();
    EXPECT_TRUE(end.started.empty());
    Dossier stored = scenario.folder.readDossier();
    EXPECT_EQ(stored.returnRequest, request::none);
    EXPECT_EQ(stored.highScores(3, 1), 15);
    EXPECT_EQ(stored.initials(3, 1), "HUP");

    GameScenario damaged;
    damaged.folder.writeBook(damaged.mazes);
    // run() would write a good dossier over the damaged one, so both files are put in place by
    // hand.
    damaged.writeBook = damaged.writeDossier = false;
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the game opens it.
    std::ofstream(damaged.folder.path() / "dossier", std::ios::binary)
        << "2,1,\"not a number\"\r\n";
    damaged.machine.endFromOutsideAt(std::chrono::seconds(5));
    damaged.run();
    // The hang-up after 5 virtual seconds must not save defaults over bytes the game could not
    // read.
    EXPECT_EQ(damaged.folder.read("dossier"), "2,1,\"not a number\"\r\n");
}

// A score equal to the third best is no new high score: the table keeps its three, and the run
// gets its result message instead of the star screen.
TEST(EnterHighScore, ScoreEqualToTheThirdBestDoesNotEnter) {
    EntryScenario scenario;
    // The fall gives 15 points, the same as rank 3. As the number alone could not tell old from
    // new, the initials CCC show that the entry was not replaced.
    scenario.dossier.highScores(3, 1) = 15;
    bool starScreen = false;
    bool resultMessage = false;
    scenario.watch([&](sim::SimMachine& m) {
        starScreen = starScreen || m.rowText(15, 28, 53) == "Please enter your initials";
        resultMessage = resultMessage || shows(24, 2, " Player 1 scores")(m);
    });
    // This second reaction to the entrance comes after the down arrow of the constructor, so Esc
    // opens the menu at the turn after the fall.
    scenario.when(entranceBlinking(), {keys::esc});
    scenario.when(shows(7, 21, "           Do you want to:"), {keys::typed('3')});

    ASSERT_EQ(scenario.run().started, "`Orvanel");

    EXPECT_FALSE(starScreen);
    EXPECT_TRUE(resultMessage);
    Dossier stored = scenario.folder.readDossier();
    EXPECT_EQ(stored.highScores(3, 1), 15);
    EXPECT_EQ(stored.initials(3, 1), "CCC");
    EXPECT_EQ(stored.highScores(2, 1), 50);
}

struct InitialsCase {
    const char* name;
    std::vector<KeyPress> presses;
    std::string stored;
};

// The test list names a case by its name, not by its bytes.
void PrintTo(const InitialsCase& c, std::ostream* out) {
    *out << c.name;
}

class InitialsEntry : public testing::TestWithParam<InitialsCase> {};

TEST_P(InitialsEntry, StoresWhatWasTyped) {
    EntryScenario scenario;
    scenario.typeInitials(GetParam().presses);

    scenario.run();

    EXPECT_EQ(scenario.folder.readDossier().initials(3, 1), GetParam().stored);
}

// In \bm\bn the first Backspace has nothing to delete and the second takes away the m, which
// leaves N. Tab and line feed are stored as typed, and it is the carriage return that ends that
// entry. The literal with \x1a is split because a b right after it would be read as part of the
// hex code.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitialsEntry,
    testing::Values(InitialsCase{"TwoLettersAndEnter", typedKeys("ab\r"), "AB"},
                    InitialsCase{"EnterAtOnce", typedKeys("\r"), std::string{' ', '\x02'}},
                    InitialsCase{"ThreeBlanks", typedKeys("   \r"), std::string{' ', '\x02'}},
                    InitialsCase{"QuoteAndArrowsIgnored",
                                 {keys::typed('"'), keys::left, keys::typed('k'), keys::enter},
                                 "K"},
                    InitialsCase{"BackspaceAtTheFirstPlaceDoesNothing", typedKeys("\bm\bn\r"), "N"},
                    InitialsCase{"DigitsAndPunctuationAsTyped", typedKeys("7.-\r"), "7.-"},
                    InitialsCase{"CtrlZAsTyped",
                                 typedKeys("a\x1a"
                                           "b\r"),
                                 "A\x1a"
                                 "B"},
                    InitialsCase{"ControlKeysAsTyped", typedKeys("\t\n\r"), "\t\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvanel::test
