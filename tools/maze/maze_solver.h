// The solver: the route from the start to the goal with the fewest marker moves, played by the
// marker's own rules, as a list of actions a player or a bot can replay.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "tools/maze/marker_model.h"

namespace orvanel::maze {

struct RouteStep {
    Action action = Action::wait;
    Move move;
};

struct Route {
    bool finished = false;
    std::vector<RouteStep> steps;  // the last one arrives
    long positionsExplored = 0;
    bool searchCut = false;  // gave up: too many positions to look at

    int moves() const { return static_cast<int>(steps.size()); }
};

enum class RouteCost {
    fewestMoves,    // then fewest key presses
    fewestPresses,  // then fewest moves
};

inline constexpr long defaultPositionLimit = 4'000'000;

struct RouteSearch {
    RouteCost cost = RouteCost::fewestMoves;
    long positionLimit = defaultPositionLimit;
    MarkerPosition start;
    // Cells whose entry is a bet: the route enters as few of them as it can, before anything
    // else counts. None when empty.
    std::vector<bool> bets;
};

Route solveMaze(const MarkerModel& model, const RouteSearch& search);

using ChangedCells = std::array<std::uint64_t, maxChangingCells / 64>;

// For each state of the changing cells: the cells from which the goal can still be reached by
// any walk over open cells and leaps over single pits. A marker elsewhere can never arrive.
class GoalReach {
  public:
    explicit GoalReach(const MarkerModel& model) : model_(model) {}

    bool canArriveFrom(const MarkerPosition& position);

  private:
    struct ChangedHash {
        std::size_t operator()(const ChangedCells& changed) const;
    };
    std::vector<bool> compute(const MarkerPosition& position) const;

    const MarkerModel& model_;
    std::unordered_map<ChangedCells, std::vector<bool>, ChangedHash> reach_;
};
Route solveMaze(const MarkerModel& model, RouteCost cost = RouteCost::fewestMoves,
                long positionLimit = defaultPositionLimit);

// An open cell from which the marker could find no way to end its run once every closing passage
// has shut: no goal, no pit and no crumbling floor (which becomes a pit when left) in reach. A run
// shut in there would never end. None: every corner of the maze keeps a way out.
std::optional<int> findShutInCell(const MazeGrid& loaded);

}  // namespace orvanel::maze
