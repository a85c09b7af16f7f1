#include "tools/maze/sighted_player.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/maze_sketch.h"
#include "tools/maze/kind_effects.h"
#include "tools/maze/maze_likeness.h"
#include "tools/maze/missed_turns.h"

namespace orvanel::maze {
namespace {

// The L corridor with a longer way round: along row 20 and down column 60 back to row 24.
MazeGrid twoWays() {
    MazeGrid grid = test::lCorridor();
    for (int column = 3; column <= 60; ++column) {
        grid.at(20, column) = cell::Passage;
    }
    for (int row = 21; row <= 23; ++row) {
        grid.at(row, 60) = cell::Passage;
    }
    return grid;
}

TEST(SightedPlayer, FinishesWhatItCanSeeWithoutABet) {
    const PlayerResult played = playByEye(twoWays());
    EXPECT_TRUE(played.finished);
    EXPECT_TRUE(played.deaths.empty());
    EXPECT_EQ(played.bets, 0);
}

TEST(SightedPlayer, FallsWhereAJumpLandsOnAHiddenWallAndGoesRoundNextTime) {
    MazeGrid grid = twoWays();
    grid.at(24, 40) = cell::Pit;
    grid.at(24, 41) = cell::HiddenWall;
    const PlayerResult played = playByEye(grid);
    EXPECT_TRUE(played.finished);
    ASSERT_EQ(played.deaths.size(), 1u);
    EXPECT_EQ(describeDeath(played.deaths[0]), "run 1: fell at row 24, column 40");
    // With a wall that shows, it goes round at once.
    grid.at(24, 41) = cell::Wall;
    EXPECT_TRUE(playByEye(grid).deaths.empty());
}

TEST(SightedPlayer, BetsOnABlackGapOnlyWhenTheLookOffersNoWay) {
    MazeGrid grid = test::lCorridor();
    grid.at(24, 40) = cell::HiddenPassage;
    grid.at(24, 41) = cell::HiddenPassage;
    const PlayerResult alone = playByEye(grid);
    EXPECT_TRUE(alone.finished);
    EXPECT_TRUE(alone.deaths.empty());
    EXPECT_GE(alone.bets, 1);  // it may leap the first black cell and land on the second

    MazeGrid withWayRound = twoWays();
    withWayRound.at(24, 40) = cell::HiddenPassage;
    withWayRound.at(24, 41) = cell::HiddenPassage;
    EXPECT_EQ(playByEye(withWayRound).bets, 0);
}

TEST(SightedPlayer, HopesForAPassableWallLastAndFindsIt) {
    MazeGrid grid = test::lCorridor();
    grid.at(24, 40) = cell::BrightPassage;
    grid.at(24, 41) = cell::BrightPassage;
    const PlayerResult played = playByEye(grid);
    EXPECT_TRUE(played.finished);
    EXPECT_TRUE(played.deaths.empty());
    EXPECT_GE(played.bets, 1);
}

// Down column 2 from the start; at row 10 the way turns right along row 10 and comes down column 79
// to the goal. Straight on from the turn a closing passage at row 11 opens onto what looks like a
// corridor going on down, a hidden wall at row 13.
MazeGrid doorPastATurn(char door) {
    std::vector<std::string> lines(24, "##" + std::string(76, '#') + " ");
    lines[0] = "#E";
    for (int row = 2; row <= 9; ++row) {
        lines[row - 1] = "# ";
    }
    lines[9] = "#" + std::string(78, ' ');
    lines[10][1] = door;
    lines[11][1] = ' ';
    lines[12][1] = 'w';
    return test::sketch(lines);
}

int deathsBy(const PlayerResult& played, DeathCause cause) {
    return static_cast<int>(std::count_if(played.deaths.begin(), played.deaths.end(),
                                          [&](const PlayerDeath& d) { return d.cause == cause; }));
}

TEST(LatePlayer, IsShutInBehindADoorPastATurnItMissed) {
    const MazeGrid withDoor = doorPastATurn('d');
    const MazeGrid withoutDoor = doorPastATurn(' ');
    int shutIn = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const PlayerTiming late = lateBy(0.5, seed);
        shutIn += deathsBy(playWithTiming(withDoor, late, false), DeathCause::shutIn);
        EXPECT_EQ(deathsBy(playWithTiming(withoutDoor, late, false), DeathCause::shutIn), 0);
    }
    EXPECT_GT(shutIn, 0);
    // On time it turns where it should, and the door never shuts behind it.
    EXPECT_TRUE(playByEye(withDoor).deaths.empty());
    EXPECT_EQ(shutInByALateKey(withDoor, parRoute(MarkerModel(withDoor))), cellEntry(10, 2));
    EXPECT_EQ(shutInByALateKey(withoutDoor, parRoute(MarkerModel(withoutDoor))), std::nullopt);
}

// A crumbling floor before the bend of the L corridor: a turn key one step late still works on
// the bend after the bounce, two steps late the marker comes back onto the fallen floor.
TEST(LatePlayer, FallsWhereAKeyTwoStepsLateComesBackOntoAFallenFloor) {
    MazeGrid grid = test::lCorridor();
    grid.at(23, 2) = cell::CrumblingFloor;
    int lateDeaths = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const PlayerResult informed = playWithTiming(grid, lateBy(0.5, seed), true);
        lateDeaths += deathsBy(informed, DeathCause::lateKey);
        for (const PlayerDeath& death : informed.deaths) {
            EXPECT_EQ(death.entry, cellEntry(23, 2)) << describeDeath(death);
        }
        EXPECT_TRUE(playWithTiming(test::lCorridor(), lateBy(0.5, seed), true).deaths.empty());
    }
    EXPECT_GT(lateDeaths, 0);
    EXPECT_TRUE(playWithTiming(grid, lateBy(0, 1), true).deaths.empty());
}

TEST(LatePlayer, PlaysTheSameWayForTheSameSeed) {
    MazeGrid grid = twoWays();
    grid.at(23, 2) = cell::CrumblingFloor;
    const PlayerResult first = playWithTiming(grid, lateBy(0.3, 7), false);
    const PlayerResult again = playWithTiming(grid, lateBy(0.3, 7), false);
    EXPECT_EQ(first.walk, again.walk);
    EXPECT_EQ(first.runs, again.runs);
    EXPECT_GT(first.lateKeys, 0);
    EXPECT_NE(playWithTiming(grid, lateBy(0.3, 8), false).walk, first.walk);
}

TEST(KindEffects, AHiddenWallThatFoolsNobodyDoesNothingWhileAFatalOneDoes) {
    MazeGrid grid = twoWays();
    grid.at(10, 3) = cell::HiddenWall;  // a nub beside the corridor, walled in behind
    Route par = parRoute(MarkerModel(grid));
    std::vector<KindEffect> effects = kindEffects(grid, par, playByEye(grid));
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].cells, 1);
    EXPECT_FALSE(effects[0].changesRoute);
    EXPECT_FALSE(effects[0].changesDeaths);

    grid.at(24, 40) = cell::Pit;
    grid.at(24, 41) = cell::HiddenWall;
    par = parRoute(MarkerModel(grid));
    effects = kindEffects(grid, par, playByEye(grid));
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].cells, 2);
    EXPECT_TRUE(effects[0].changesRoute || effects[0].changesDeaths);
}

TEST(KindEffects, AHiddenPassageThatIsTheOnlyWayChangesTheRoute) {
    MazeGrid grid = test::lCorridor();
    grid.at(24, 40) = cell::HiddenPassage;
    grid.at(24, 41) = cell::HiddenPassage;
    const std::vector<KindEffect> effects =
        kindEffects(grid, parRoute(MarkerModel(grid)), playByEye(grid));
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].kind, cell::HiddenPassage);
    EXPECT_TRUE(effects[0].changesRoute);
}

TEST(MazeLikeness, FlagsMazesThatLookAlikeInMoreThanTheShare) {
    const MazeGrid corridor = test::lCorridor();
    EXPECT_DOUBLE_EQ(likeness(corridor, corridor), 1.0);
    MazeGrid redrawn = corridor;  // 300 cells of 2000 look otherwise: 85 % alike, not more
    for (int row = 2; row <= 16; ++row) {
        for (int column = 10; column < 30; ++column) {
            redrawn.at(row, column) = cell::Passage;
        }
    }
    EXPECT_DOUBLE_EQ(likeness(corridor, redrawn), 0.85);
    MazeGrid touchedUp = corridor;  // a hidden wall looks like the corridor it stands in
    touchedUp.at(24, 30) = cell::HiddenWall;
    touchedUp.at(24, 31) = cell::Pit;
    const std::vector<NearCopy> copies = nearCopies({corridor, redrawn, touchedUp});
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].first, 1);
    EXPECT_EQ(copies[0].second, 3);
    EXPECT_DOUBLE_EQ(copies[0].share, 1999.0 / 2000);
}

}  // namespace
}  // namespace orvanel::maze
