// The goal of Maze 101: the twinkling stars to the fanfare, the tribute, and the run scored after.
#include <gtest/gtest.h>

#include "console/play_units.h"
#include "game/fanfare.h"
#include "tests/game/game_scenario.h"

namespace orvanel::test {
namespace {

bool anyStar(const sim::SimMachine& m) {
    for (int row = 1; row <= 25; ++row) {
        if (m.rowText(row).find('*') != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(Maze101Finale, TwinklesToTheFanfareAndPaysTribute) {
    GameScenario scenario;
    scenario.dossier.mazeNumber = 101;
    scenario.mazes[101] = cornerRouteMaze();
    std::vector<std::string> firstStar;
    Instant firstStarAt{};
    Instant tributeAt{};
    std::vector<std::string> tribute;
    scenario.when(entranceBlinking(), {keys::down});
    scenario.when(markerAt(24, 2), {keys::right});
    scenario.when(markerAt(24, 79), {keys::down});
    bool sunShown = false;
    scenario.watch([&](sim::SimMachine& m) {
        sunShown |= m.character(25, 79) == 15;
        if (firstStar.empty() && m.attribute(1, 1) == 7 && anyStar(m)) {
            firstStarAt = m.now();
            for (int row = 6; row <= 8; ++row) {
                firstStar.push_back(m.rowText(row, 13, 15));
            }
        }
        if (tribute.empty() && m.rowText(14, 32, 48) == "Hail Maze Master!") {
            tributeAt = m.now();
            for (int row = 10; row <= 12; ++row) {
                tribute.push_back(m.rowText(row, 26, 55));
            }
            EXPECT_EQ(m.character(9, 20), '*');
            EXPECT_EQ(m.attribute(9, 20), 141);
        }
    });

    ScenarioEnd end = scenario.run();

    ASSERT_TRUE(end.outOfScript) << "the score goes on to the high-score entry";
    EXPECT_FALSE(sunShown) << "the finale takes the place of the blinking goal";
    // The generator's first two fractions after the start of the game place it.
    EXPECT_EQ(firstStar, (std::vector<std::string>{" \xB3 ", "\xC4*\xC4", " \xB3 "}));
    EXPECT_EQ(tribute, (std::vector<std::string>{"Few have unlocked the secrets ",
                                                 "of the One-Hundred and First  ",
                                                 "Maze.  Now you are among them."}));
    // Two passes of waves, each about as long as the tune, which starts twice even without full
    // sound: its first figure has four notes in octave 1.
    auto tune = playUnits(fanfarePlayUnits);
    EXPECT_NEAR(static_cast<double>((tributeAt - firstStarAt).count()),
                static_cast<double>(2 * tune.count()), 0.05 * static_cast<double>(tune.count()));
    int lowNotes = 0;
    for (const auto& change : scenario.machine.speakerLog()) {
        lowNotes += change.divisor == 1193180 / 131;
    }
    EXPECT_EQ(lowNotes, 8);
    EXPECT_TRUE(shows(15, 28, "Please enter your initials")(scenario.machine));
    EXPECT_TRUE(shows(13, 34, "for Maze 101.")(scenario.machine));
}

}  // namespace
}  // namespace orvanel::test
