/*
 * Finds the cheapest route through a maze by a best-first search over marker positions: cell,
 * heading and the state of the changing cells. solveMaze takes the lowest-ranked visit from a
 * queue, plays each action on it through the marker model, and drops results that cannot reach the
 * goal or are no better than a settled position. PositionIndex finds a position's visit again,
 * movesToGoal ranks visits when moves count first, and parent links give the route back at the
 * end. findShutInCell is a separate flood fill that looks for places where a run could never end.
 */
#include "tools/maze/maze_solver.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>

#include "game/cell_rule.h"

namespace orvanel::maze {

namespace {

// Costs compare as (bets, first figure, second figure); no route comes near this many moves.
constexpr std::int64_t secondFigureRange = 1 << 20;
// One bet outweighs all moves and presses together as long as the first figure stays below 2^20:
// 300 moves with 40 presses cost 300 * 2^20 + 40, a single bet 2^40.
constexpr std::int64_t betCost = secondFigureRange * secondFigureRange;
constexpr std::array<int, 4> allSteps = {-mazeColumns, -1, 1, mazeColumns};
constexpr std::array<Action, 5> allActions = {Action::wait, Action::up, Action::left, Action::right,
                                              Action::down};

std::size_t hashChanged(const ChangedCells& changed, std::uint64_t h) {
    for (std::uint64_t word : changed) {
        h ^= word + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return static_cast<std::size_t>(h);
}

struct PositionHash {
    std::size_t operator()(const MarkerPosition& p) const {
        // Adding mazeColumns keeps the smallest step, -mazeColumns, from going negative. A hash
        // collision costs only time, because findOrAdd compares whole positions.
        return hashChanged(p.changed, static_cast<std::uint64_t>(p.entry) * 256 +
                                          static_cast<std::uint64_t>(p.step + mazeColumns));
    }
};

// The visits by position: open addressing over the visits' own positions, grown as they come.
class PositionIndex {
  public:
    explicit PositionIndex(std::size_t expected) {
        std::size_t size = 1024;
        // The size stays a power of two, which the masks with size - 1 depend on. For 65536
        // expected positions it doubles from 1024 up to 131072.
        while (size < 2 * expected) {
            size *= 2;
        }
        slots_.assign(size, empty);
    }

    // The visit at that position, or else the new one, which is then at the back of the visits.
    template <typename Visits>
    std::pair<int, bool> findOrAdd(const MarkerPosition& position, const Visits& visits,
                                   int added) {
        // The table is kept at most half full, so probing always meets an empty slot and ends.
        // With 1024 slots it grows before the 513th position goes in.
        if (2 * (count_ + 1) > slots_.size()) {
            grow(visits);
        }
        std::size_t slot = PositionHash{}(position) & (slots_.size() - 1);
        for (; slots_[slot] != empty; slot = (slot + 1) & (slots_.size() - 1)) {
            if (visits[static_cast<std::size_t>(slots_[slot])].position == position) {
                return {slots_[slot], false};
            }
        }
        // Stores only the index, so the caller must push the visit at exactly that index before
        // the next call, which may read its position.
        slots_[slot] = added;
        ++count_;
        return {added, true};
    }

  private:
    static constexpr int empty = -1;

    template <typename Visits>
    void grow(const Visits& visits) {
        std::vector<int> old(slots_.size() * 2, empty);
        // After the swap slots_ is the larger, empty table and old holds the indexes to be placed
        // again. Their positions all differ, so no comparison is needed here.
        old.swap(slots_);
        for (int index : old) {
            if (index == empty) {
                continue;
            }
            std::size_t slot = PositionHash{}(visits[static_cast<std::size_t>(index)].position) &
                               (slots_.size() - 1);
            while (slots_[slot] != empty) {
                slot = (slot + 1) & (slots_.size() - 1);
            }
            slots_[slot] = index;
        }
    }

    std::vector<int> slots_;
    std::size_t count_ = 0;
};

// A lower bound on the moves from each cell to the goal: steps in any direction and leaps of two
// cells in any direction over an open cell or a pit, on the board as loaded. The marker can do no
// better, as floors that crumble or close only take ways away.
std::vector<int> movesToGoal(const MarkerModel& model) {
    // Large enough to stand above real move counts, yet its product with secondFigureRange, 2^40,
    // still fits in 64 bits.
    constexpr int unreachable = 1 << 20;
    const MazeGrid& board = model.board();
    std::vector<int> moves(mazeCellCount + 1, unreachable);
    auto inside = [](int entry) { return entry >= 1 && entry <= mazeCellCount; };
    auto leapable = [&](int entry) {
        return inside(entry) && (isOpen(board.entry(entry)) || board.entry(entry) == cell::Pit);
    };
    std::vector<int> queue;
    for (int step : allSteps) {
        // The walk runs backwards: it is seeded with the open cells one step or one leap before
        // the goal, so it does not matter what value the goal cell itself holds.
        for (int from : {goalEntry - step, goalEntry - 2 * step}) {
            const bool leap = from == goalEntry - 2 * step;
            if (inside(from) && isOpen(board.entry(from)) && (!leap || leapable(from + step)) &&
                moves[from] != 1) {
                moves[from] = 1;
                queue.push_back(from);
            }
        }
    }
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int at = queue[next];
        for (int step : allSteps) {
            // Row ends are not checked. A link across one could only make the figure smaller, and
            // it would still be a lower bound.
            for (int to : {at + step, at + 2 * step}) {
                const bool leap = to == at + 2 * step;
                if (inside(to) && isOpen(board.entry(to)) && (!leap || leapable(at + step)) &&
                    moves[to] == unreachable) {
                    moves[to] = moves[at] + 1;
                    queue.push_back(to);
                }
            }
        }
    }
    return moves;
}

struct Visit {
    MarkerPosition position;
    std::int64_t cost = 0;
    int parent = -1;
    RouteStep stepHere;
    bool done = false;
};

// Prices one move. Without a bet, an unpressed move costs 1048576 when moves count first and 1
// when presses do; a pressed one costs 1048577 either way. Only the cell landed on can be a bet,
// not the one leapt over, and an arrival never counts as one.
std::int64_t costOf(const Move& move, const RouteSearch& search) {
    const std::int64_t pressed = move.turned || move.pushed ? 1 : 0;
    const bool entered = move.kind == MoveKind::stepped || move.kind == MoveKind::leapt;
    const std::int64_t bet =
        entered && !search.bets.empty() && search.bets[move.after.entry] ? betCost : 0;
    return bet + (search.cost == RouteCost::fewestMoves ? secondFigureRange + pressed
                                                        : pressed * secondFigureRange + 1);
}

// A push that only does what the next automatic step would do is not worth a press.
bool worthTaking(Action action, const Move& move) {
    return move.kind != MoveKind::nothing &&
           !(action != Action::wait && move.kind == MoveKind::bounced);
}

}  // namespace

bool GoalReach::canArriveFrom(const MarkerPosition& position) {
    auto found = reach_.find(position.changed);
    if (found == reach_.end()) {
        found = reach_.emplace(position.changed, compute(position)).first;
    }
    return found->second[position.entry];
}

// Floods backwards from the goal over the board as it stands in this state, with fallen floors and
// shut passages counted.
std::vector<bool> GoalReach::compute(const MarkerPosition& position) const {
    std::vector<bool> reached(mazeCellCount + 1, false);
    std::vector<int> queue = {goalEntry};
    reached[goalEntry] = true;
    auto inside = [](int entry) { return entry >= 1 && entry <= mazeCellCount; };
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int at = queue[next];
        for (int step : allSteps) {
            int to = at + step;
            if (!inside(to)) {
                continue;
            }
            // A pit is passed over to the cell beyond it. If that is a pit too, it fails the open
            // test below, so two pits in a row block the way.
            if (model_.valueAt(position, to) == cell::Pit && inside(to + step)) {
                to += step;
            }
            if (!reached[to] && isOpen(model_.valueAt(position, to))) {
                reached[to] = true;
                queue.push_back(to);
            }
        }
    }
    return reached;
}

std::size_t GoalReach::ChangedHash::operator()(const ChangedCells& changed) const {
    return hashChanged(changed, 0);
}

Route solveMaze(const MarkerModel& model, RouteCost cost, long positionLimit) {
    RouteSearch search;
    search.cost = cost;
    search.positionLimit = positionLimit;
    return solveMaze(model, search);
}

Route solveMaze(const MarkerModel& model, const RouteSearch& search) {
    const RouteCost cost = search.cost;
    const long positionLimit = search.positionLimit;
    std::vector<Visit> visits;
    using Entry = std::pair<std::int64_t, int>;
    // The smallest rank comes out first; among equal ranks it is the older visit, so the same maze
    // gives the same route each time.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    GoalReach reach(model);
    // Searching for the fewest moves, each position is ranked by its moves so far plus the least
    // moves it still needs; for the fewest presses no such bound is known.
    const std::vector<int> bound = movesToGoal(model);
    auto estimate = [&](const MarkerPosition& position) -> std::int64_t {
        return cost == RouteCost::fewestMoves ? bound[position.entry] * secondFigureRange : 0;
    };

    constexpr long usualPositions = 1 << 16;
    const auto reserved = static_cast<std::size_t>(std::min(usualPositions, positionLimit));
    visits.reserve(reserved);
    PositionIndex known(reserved);
    // The start has no parent, and the -1 is what ends the walk back when the route is put
    // together.
    visits.push_back({search.start, 0, -1, {}, false});
    known.findOrAdd(visits[0].position, visits, 0);
    queue.push({estimate(visits[0].position), 0});

    // A position is no better than one already settled at the same cell and heading with the same
    // closing passages shut and no more crumbling floors fallen in: every route from it works
    // there too, for a pit is never of use that an open floor would not be.
    // The settled visits of each slot, as a list through the visits: the first, then each one's
    // next.
    std::vector<int> firstSettled((mazeCellCount + 1) * allSteps.size(), -1);
    std::vector<int> nextSettled;
    nextSettled.reserve(reserved);
    // Numbers a cell and heading together: entry 10 heading left, the second of allSteps, gets
    // slot 10 * 4 + 1 = 41. The step must be one of the four.
    auto settledSlot = [](const MarkerPosition& position) {
        const auto heading = std::find(allSteps.begin(), allSteps.end(), position.step);
        return position.entry * static_cast<int>(allSteps.size()) +
               static_cast<int>(heading - allSteps.begin());
    };
    const ChangedCells& crumbling = model.crumblingBits();
    auto dominated = [&](const MarkerPosition& position) {
        bool anyFallen = false;
        for (std::size_t w = 0; w < crumbling.size(); ++w) {
            anyFallen = anyFallen || (position.changed[w] & crumbling[w]) != 0;
        }
        if (!anyFallen) {
            return false;  // only the same position could be as good, and it is known
        }
        auto noWorse = [&](int other) {
            const ChangedCells& better = visits[static_cast<std::size_t>(other)].position.changed;
            for (std::size_t w = 0; w < better.size(); ++w) {
                const std::uint64_t mine = position.changed[w];
                // The other position must agree on all bits that are not crumbling floors and have
                // no floor fallen that still stands here. With crumbling bits 0011 and mine 0111,
                // 0101 passes, while 0011 fails because its third bit differs.
                if (((better[w] ^ mine) & ~crumbling[w]) != 0 || (better[w] & ~mine) != 0) {
                    return false;
                }
            }
            return true;
        };
        for (int other = firstSettled[settledSlot(position)]; other >= 0;
             other = nextSettled[static_cast<std::size_t>(other)]) {
            if (noWorse(other)) {
                return true;
            }
        }
        return false;
    };

    Route route;
    int arrivalParent = -1;
    RouteStep arrivalStep;
    std::int64_t bestArrival = INT64_MAX;

    while (!queue.empty()) {
        const auto [rank, index] = queue.top();
        queue.pop();
        // The queue cannot lower a rank, so a cheaper way to a visit is queued as a second entry.
        // Taking the estimate off gives the cost at queueing time, and an entry that no longer
        // matches the visit is stale.
        const std::int64_t queuedCost = rank - estimate(visits[index].position);
        if (visits[index].done || queuedCost != visits[index].cost) {
            continue;
        }
        // Ranks never overstate the full cost, so once the lowest one reaches the best arrival,
        // nothing left in the queue can beat it.
        if (rank >= bestArrival) {
            break;
        }
        visits[index].done = true;
        // A copy, not a reference: pushing new visits in the loop below may move the whole vector.
        const MarkerPosition from = visits[index].position;
        // Checked again here, since a better position may have been settled after this one was
        // queued.
        if (dominated(from)) {
            continue;
        }
        // Grown only when a visit is settled, which is enough because the lists hold settled
        // visits alone. The new visit goes to the front of its list.
        nextSettled.resize(visits.size(), -1);
        nextSettled[static_cast<std::size_t>(index)] = firstSettled[settledSlot(from)];
        firstSettled[settledSlot(from)] = index;
        for (Action action : allActions) {
            const Move move = model.act(from, action);
            if (!worthTaking(action, move) || move.kind == MoveKind::fell) {
                continue;
            }
            const std::int64_t reached = queuedCost + costOf(move, search);
            // Arrivals are kept aside rather than queued. The first one found need not be the
            // cheapest, so the search goes on until the rank test above ends it.
            if (move.kind == MoveKind::arrived) {
                if (reached < bestArrival) {
                    bestArrival = reached;
                    arrivalParent = index;
                    arrivalStep = {action, move};
                }
                continue;
            }
            if (!reach.canArriveFrom(move.after) || dominated(move.after)) {
                continue;
            }
            const auto [found, inserted] =
                known.findOrAdd(move.after, visits, static_cast<int>(visits.size()));
            if (inserted) {
                if (static_cast<long>(visits.size()) >= positionLimit) {
                    // Gives up even if an arrival was already found, as a cheaper one might
                    // remain; finished stays false and the steps stay empty.
                    route.searchCut = true;
                    route.positionsExplored = static_cast<long>(visits.size());
                    return route;
                }
                visits.push_back({move.after, reached, index, {action, move}, false});
                queue.push({reached + estimate(move.after), found});
            } else if (reached < visits[found].cost && !visits[found].done) {
                visits[found].cost = reached;
                visits[found].parent = index;
                visits[found].stepHere = {action, move};
                queue.push({reached + estimate(move.after), found});
            }
        }
    }
    route.positionsExplored = static_cast<long>(visits.size());
    if (arrivalParent < 0) {
        return route;
    }
    route.finished = true;
    route.steps.push_back(arrivalStep);
    // Collects the steps from last to first. If the way is start, visit 4, visit 9, goal, it adds
    // the arrival, then the steps into 9 and 4, and the reversal puts these three in playing
    // order.
    for (int at = arrivalParent; visits[at].parent >= 0; at = visits[at].parent) {
        route.steps.push_back(visits[at].stepHere);
    }
    std::reverse(route.steps.begin(), route.steps.end());
    return route;
}

std::optional<int> findShutInCell(const MazeGrid& loaded) {
    const MarkerModel model(loaded);
    MazeGrid shut = model.board();
    for (CellValue& value : shut.cells) {
        // Shuts at once all cells that hold the marker after being left, the tightest state the
        // maze can come to. Crumbling floors stay open here and are judged in the fill.
        if (holdsTheMarker(leftBehind(value))) {
            value = leftBehind(value);
        }
    }
    std::vector<int> corner(mazeCellCount + 1, -1);  // the corner of the maze each cell is in
    std::vector<bool> hasWayOut;
    for (int first = 1; first <= mazeCellCount; ++first) {
        if (corner[first] >= 0 || !isOpen(shut.entry(first))) {
            continue;
        }
        const int id = static_cast<int>(hasWayOut.size());
        bool wayOut = false;
        std::vector<int> queue = {first};
        corner[first] = id;
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const int at = queue[next];
            // Covers a cell that ends the run once it has been left, such as a crumbling floor
            // that turns into a pit.
            wayOut = wayOut || endsTheRun(leftBehind(shut.entry(at)));
            for (int step : allSteps) {
                const int to = at + step;
                if (to < 1 || to > mazeCellCount) {
                    continue;
                }
                const CellValue value = shut.entry(to);
                // Tested before the open test, because a neighbour that ends the run counts as a
                // way out even if the fill cannot enter it.
                wayOut = wayOut || endsTheRun(value);
                if (corner[to] < 0 && isOpen(value)) {
                    corner[to] = id;
                    queue.push_back(to);
                }
            }
        }
        hasWayOut.push_back(wayOut);
        if (!wayOut) {
            // One cell stands for its whole corner; it is the lowest entry there, as the outer
            // loop goes upwards.
            return first;
        }
    }
    return std::nullopt;
}

}  // namespace orvanel::maze
