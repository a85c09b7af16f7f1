// The maze book as built: its 101 mazes meet the game's requirements, every one can be finished
// by the game's own rules, and the levels grow harder.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "game/marker_state.h"
#include "game/maze_code.h"
#include "tools/maze/kind_effects.h"
#include "tools/maze/maze_files.h"
#include "tools/maze/maze_likeness.h"
#include "tools/maze/maze_solver.h"
#include "tools/maze/maze_stats.h"
#include "tools/maze/missed_turns.h"
#include "tools/maze/sighted_player.h"

namespace orvanel::maze {
namespace {

const LoadedBook& builtBook() {
    static const LoadedBook book = loadBook(ORVANEL_TOME);
    return book;
}

TEST(MazeBook, HoldsTheSourcesInExactlyItsRecords) {
    EXPECT_EQ(readBinaryFile(ORVANEL_TOME).size(), 10389u * mazeRecordLength);
    const LoadedBook& book = builtBook();
    EXPECT_EQ(book.problems, std::vector<std::string>{});
    const LoadedBook sources = loadSources(ORVANEL_MAZE_SOURCES);
    EXPECT_EQ(sources.problems, std::vector<std::string>{});
    ASSERT_EQ(book.mazes.size(), 101u);
    for (int maze = 1; maze <= finalMaze; ++maze) {
        EXPECT_EQ(book.mazes[maze - 1], sources.mazes[maze - 1]) << "maze " << maze;
    }
}

TEST(MazeBook, TheFirstLevelHasOnlyPassagesWallsAndPits) {
    for (int maze = 1; maze <= 10; ++maze) {
        for (CellValue value : builtBook().mazes[maze - 1].cells) {
            EXPECT_TRUE(value == cell::Passage || value == cell::Wall || value == cell::Pit)
                << "maze " << maze;
        }
    }
}

// The cells a route goes over: those it steps onto and those its leaps pass.
std::vector<int> cellsCrossed(const Route& route) {
    std::vector<int> cells;
    int at = startEntry;
    for (const RouteStep& step : route.steps) {
        if (step.move.kind == MoveKind::leapt) {
            cells.push_back((at + step.move.after.entry) / 2);
        }
        at = step.move.after.entry;
        cells.push_back(at);
    }
    return cells;
}

TEST(MazeBook, Maze101IsFinishedOnlyThroughItsTwoBrightPassages) {
    const MazeGrid& finale = builtBook().mazes[finalMaze - 1];
    const std::vector<int> crossed = cellsCrossed(solveMaze(MarkerModel(finale)));
    for (int bright : finalMazeBrightEntries) {
        SCOPED_TRACE(bright);
        EXPECT_EQ(finale.entry(bright), cell::BrightPassage);
        EXPECT_NE(std::find(crossed.begin(), crossed.end(), bright), crossed.end());
        MazeGrid asTheyLook = finale;
        asTheyLook.entry(bright) = cell::Wall;
        EXPECT_FALSE(solveMaze(MarkerModel(asTheyLook)).finished);
    }
}

// The game's own marker on a board of the maze, its keys pressed as the route says.
class ReplayBoard : public Board {
  public:
    explicit ReplayBoard(const MazeGrid& grid) {
        std::copy(grid.cells.begin(), grid.cells.end(), cells_.begin());
        cells_[entranceEntry - 1] = cell::Wall;
        cells_[goalEntry - 1] = cell::Goal;
    }
    int rowLength() const override { return mazeColumns; }
    int cellCount() const override { return mazeCellCount; }
    CellValue at(int cell) const override { return cells_.at(cell); }
    void set(int cell, CellValue value) override { cells_.at(cell) = value; }

  private:
    std::array<CellValue, mazeCellCount> cells_{};
};

class RoutePresser : public MarkerDevices {
  public:
    explicit RoutePresser(const Route& route) : route_(route) {}

    void trapOn(Heading) override {}
    void trapOff(Heading) override {}
    void flushKeys() override {}
    void beep() override {}
    void stopTone() override {}
    void playPitFall(int) override { fell = true; }
    void playArrival() override { arrived = true; }

    // Each delay begins right after a move: the route's next key is pressed then, or the
    // delay runs out and the marker steps by itself.
    std::optional<HandlerStep> countPasses(long passes) override {
        if (passes != toneStopCount) {
            return std::nullopt;
        }
        if (next_ > 0 && marker->position() != route_.steps[next_ - 1].move.after.entry - 1) {
            wrongCells.push_back(next_);
        }
        if (next_ >= route_.steps.size()) {
            throw std::runtime_error("the route is over and the run goes on");
        }
        const Action action = route_.steps[next_++].action;
        if (action == Action::wait) {
            return std::nullopt;
        }
        return marker->onCursorKey(headingOf(action));
    }

    MarkerState* marker = nullptr;
    bool fell = false;
    bool arrived = false;
    std::vector<std::size_t> wrongCells;  // steps after which the marker stood elsewhere

  private:
    static Heading headingOf(Action action) {
        switch (action) {
            case Action::up:
                return Heading::up;
            case Action::left:
                return Heading::left;
            case Action::right:
                return Heading::right;
            default:
                return Heading::down;
        }
    }

    const Route& route_;
    std::size_t next_ = 0;
};

// Every maze is solved once, and its par route played by the game's own marker.
TEST(MazeBook, EveryMazeIsFinishedByTheGamesMarkerAndTheLevelsGrowHarder) {
    constexpr long fastestStepDelay = 900;
    std::vector<MazeStats> figures;
    for (int maze = 1; maze <= finalMaze; ++maze) {
        SCOPED_TRACE(maze);
        const MazeGrid& grid = builtBook().mazes[maze - 1];
        const Route route = parRoute(MarkerModel(grid));
        ASSERT_TRUE(route.finished);
        EXPECT_FALSE(findShutInCell(grid));
        figures.push_back(measureMaze(grid, maze, route));

        ReplayBoard board(grid);
        RoutePresser presser(route);
        MarkerState marker(board, presser);
        presser.marker = &marker;
        marker.place(startEntry - 1);
        marker.draw();
        EXPECT_EQ(marker.run(fastestStepDelay), RunOutcome::finished);
        EXPECT_TRUE(presser.arrived);
        EXPECT_FALSE(presser.fell);
        EXPECT_EQ(presser.wrongCells, std::vector<std::size_t>{});
    }
    const std::vector<LevelStats> levels = levelStats(figures);
    ASSERT_EQ(levels.size(), 11u);
    for (int level = 2; level <= 10; ++level) {
        EXPECT_GT(levels[level - 1].medianSteps, levels[level - 2].medianSteps) << level;
        EXPECT_GE(levels[level - 1].medianPitJumps, levels[level - 2].medianPitJumps) << level;
    }
}

// Nothing in the book kills a player who reads the board well: every death can be seen coming.
TEST(MazeBook, APlayerWhoSeesOnlyTheBoardFinishesEveryMazeAtTheFirstTry) {
    for (int maze = 1; maze <= finalMaze; ++maze) {
        SCOPED_TRACE(maze);
        const PlayerResult player = playByEye(builtBook().mazes[maze - 1]);
        EXPECT_TRUE(player.finished);
        for (const PlayerDeath& death : player.deaths) {
            ADD_FAILURE() << describeDeath(death);
        }
    }
}

// Every special kind a maze holds has a job there: made what it looks like, the par route, the
// walk or the deaths of the player who sees only the board, or what a missed turn costs, would
// change.
TEST(MazeBook, EverySpecialKindChangesTheWayOrTheDeathsOfItsMaze) {
    for (int maze = 1; maze <= finalMaze; ++maze) {
        SCOPED_TRACE(maze);
        const MazeGrid& grid = builtBook().mazes[maze - 1];
        const Route route = parRoute(MarkerModel(grid));
        for (const KindEffect& effect : kindEffects(grid, route, playByEye(grid))) {
            EXPECT_FALSE(effect.idle()) << kindName(effect.kind);
        }
    }
}

// A missed turn of the par route that comes back onto a fallen floor can still be saved at once.
TEST(MazeBook, AMissedTurnThatComesBackOntoAFallenFloorCanBeSavedAtOnce) {
    for (int maze = 1; maze <= finalMaze; ++maze) {
        SCOPED_TRACE(maze);
        const MazeGrid& grid = builtBook().mazes[maze - 1];
        const std::optional<MissedTurn> missed =
            unsavableMissedTurn(grid, parRoute(MarkerModel(grid)));
        EXPECT_FALSE(missed) << "at " << missed->at;
    }
}

TEST(MazeBook, NoTwoMazesLookAlikeInMoreThanTheShareOfANearCopy) {
    for (const NearCopy& copy : nearCopies(builtBook().mazes)) {
        ADD_FAILURE() << "mazes " << copy.first << " and " << copy.second << ": " << copy.share;
    }
}

}  // namespace
}  // namespace orvanel::maze
