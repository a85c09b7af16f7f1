#include "tools/maze/maze_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>

#include "game/maze_code.h"
#include "tools/maze/black_fields.h"
#include "tools/maze/final_approach.h"
#include "tools/maze/first_try.h"
#include "tools/maze/floor_bounce.h"
#include "tools/maze/gap_sites.h"
#include "tools/maze/jump_run.h"
#include "tools/maze/kind_effects.h"
#include "tools/maze/lattice.h"
#include "tools/maze/maze_requirements.h"
#include "tools/maze/maze_solver.h"
#include "tools/maze/maze_source.h"
#include "tools/maze/missed_turns.h"
#include "tools/maze/sighted_player.h"
#include "tools/maze/timing_figures.h"

namespace orvanel::maze {

namespace {

constexpr int placementTries = 25;
// A maze with more bridges on the way back lays up to a quarter of its escaped cells as
// bridges, trying this many places.
constexpr int bridgeShare = 4;
constexpr int bridgeTries = 60;
constexpr int longestBridge = 4;
constexpr std::array<int, 4> allSteps = {-mazeColumns, -1, 1, mazeColumns};
// A generated maze's search must stay small, so that checking the whole book stays fast.
constexpr long generatorPositionLimit = 150'000;

// The channel of Maze 101 that leads to the goal through its two bright passages.
// Its lattice keeps the last node column free for the channel; the way into it leaves the node
// at row 18, column 76.
constexpr int finalChannelColumn = 79;
constexpr int finalColumnsKeptFree = 1;
constexpr int finalSecretNodeRow = 8;
// A hidden short cut leaves out at least a tenth of the true way's nodes.
constexpr int shortCutShare = 10;
// The columns of the bottom row before the goal where only Maze 101 has a hidden wall.
constexpr int finalStretchColumns = 10;

// A draft is kept only if it can be finished, no run on it can be shut in for ever, and a
// player who sees only the board finishes it at the first try. Asked for its par route, it also
// plays that player, and makes sure that no late key of the route and no turn off it that
// bounces and comes back leaves the marker without a way to the goal.
bool finishable(const MazeGrid& grid, Route* par = nullptr, std::string* refusal = nullptr,
                PlayerResult* played = nullptr) {
    const MarkerModel model(grid);
    auto refuse = [&](const char* why) {
        if (refusal != nullptr) {
            *refusal = why;
        }
        return false;
    };
    if (!solveMaze(model, RouteCost::fewestMoves, generatorPositionLimit).finished) {
        return refuse("it cannot be finished");
    }
    if (findShutInCell(grid)) {
        return refuse("a run can be shut in for ever");
    }
    if (par == nullptr) {
        return true;
    }
    *par = solveMaze(model, RouteCost::fewestPresses, generatorPositionLimit);
    if (!par->finished) {
        return refuse("too many positions to find its par");
    }
    if (shutInByALateKey(grid, *par)) {
        return refuse("a late key leaves no way to the goal");
    }
    if (shutInByATurnBack(grid, *par)) {
        return refuse("a turn off the way and the way back leave no way to the goal");
    }
    const PlayerResult player = playByEye(grid, 1);
    if (!player.finished) {
        return refuse("a player who sees only the board dies in it");
    }
    if (played != nullptr) {
        *played = player;
    }
    return true;
}

// The cells the player enters, in the order of its walk.
std::vector<int> cellsEntered(const MazeGrid& grid, const std::vector<Action>& walk) {
    const MarkerModel model(grid);
    MarkerPosition at;
    std::vector<int> entered;
    for (Action action : walk) {
        const Move move = model.act(at, action);
        if (move.kind == MoveKind::fell) {
            at = MarkerPosition{};
            continue;
        }
        if (move.kind == MoveKind::arrived) {
            break;
        }
        if (move.kind == MoveKind::stepped || move.kind == MoveKind::leapt) {
            entered.push_back(move.after.entry);
        }
        at = move.after;
    }
    return entered;
}

// A special kind whose cells change neither the par route, nor the player's walk or deaths,
// nor what a missed turn costs.
std::optional<CellValue> idleKind(const MazeGrid& grid, const Route& par,
                                  const PlayerResult& player) {
    for (const KindEffect& effect : kindEffects(grid, par, player)) {
        if (effect.idle()) {
            return effect.kind;
        }
    }
    return std::nullopt;
}

// Whether every special kind the plan asks for found a place in the draft.
bool holdsEveryKind(const MazeGrid& grid, const MazePlan& plan) {
    const auto holds = [&](CellValue kind) {
        return std::find(grid.cells.begin(), grid.cells.end(), kind) != grid.cells.end();
    };
    return (plan.crumblingShare == 0 || holds(cell::CrumblingFloor)) &&
           (plan.closingShare == 0 || holds(cell::ClosingPassage)) &&
           (plan.hiddenPassageGaps == 0 || holds(cell::HiddenPassage));
}

int openSidesOf(const MazeGrid& grid, int entry) {
    return static_cast<int>(std::count_if(allSteps.begin(), allSteps.end(), [&](int step) {
        return isOpen(grid.entry(entry + step)) || grid.entry(entry + step) == cell::Pit;
    }));
}

// How far apart hidden walls are kept.
enum class Spacing { widest, close, none };

// A crumbling floor where a missed turn comes back, and the cells that turn runs on over first.
struct FloorBehindATurn {
    std::vector<int> floor;
    std::vector<int> ranOver;
};

class Builder {
  public:
    Builder(const MazePlan& plan, std::uint64_t seed)
        : plan_(plan),
          random_(seed),
          lattice_(plan.corridorWidth, plan.maze == finalMaze ? finalColumnsKeptFree
                                       : plan.dropRow >= 0 || plan.comesDown
                                           ? columnsKeptForTheWayDown
                                           : 0) {}

    std::optional<MazeGrid> build();
    const std::string& refusal() const { return refusal_; }

  private:
    int goalNode() const;
    void layOut();
    void carveFinalChannel();
    void findPaths();
    bool straightAt(std::size_t k) const;
    void placePitJumps();
    void placeDecoyPits();
    int placeChangingStretches(CellValue kind, int count, int shortest, int longest);
    std::vector<int> stretchFrom(const std::vector<int>& entered, std::size_t first, int wanted,
                                 CellValue kind) const;
    int placeHiddenGaps(int gaps, int budget);
    std::vector<FloorBehindATurn> floorsBehindMissedTurns(const Route& par,
                                                          const PlayerResult& player) const;
    int placeOvershootTraps(int count);
    bool fairPlaceForHiddenWall(int entry) const;
    bool combed(int entry, Spacing spacing) const;
    int placeHiddenWalls(int count, bool asFiller);
    void placeShortCut();
    void placeBlackField();
    int placeBridges(int count);
    void placeDecoyGap();
    void setCells(const std::vector<int>& entries, CellValue value);
    void widen(std::vector<int>& stretch) const;
    bool floorMayFall(int entry) const;
    void markMissedTurnWays(const Route& par);
    int openSides(int entry) const { return openSidesOf(grid_, entry); }

    MazePlan plan_;
    SeededRandom random_;
    Lattice lattice_;
    MazeGrid grid_;
    std::vector<int> nodePath_;
    std::vector<int> cellPath_;
    std::vector<bool> missedTurnWays_ = std::vector<bool>(mazeCellCount + 1, false);
    std::vector<bool> blackField_ = std::vector<bool>(mazeCellCount + 1, false);
    int wayDownRow_ = 0;
    std::string refusal_;
};

int Builder::goalNode() const {
    if (plan_.maze == finalMaze) {
        return lattice_.node(finalSecretNodeRow, lattice_.columns() - 1);
    }
    if (plan_.dropRow >= 0 || plan_.comesDown) {
        return lattice_.node(wayDownRow_, lattice_.columns() - 1);
    }
    return lattice_.nodeCount() - 1;
}

void Builder::layOut() {
    grid_.cells.fill(cell::Wall);
    // A way down drawn at random is drawn once the lattice is carved, so its layout is not told
    // where the goal is (none of those layouts asks); one the plan sets is known from the start.
    if (plan_.dropRow >= 0) {
        wayDownRow_ = plan_.dropRow;
    }
    if (!plan_.comesDown) {
        lattice_.setGoal(goalNode());
    }
    lattice_.layOut(plan_.layout, random_);
    lattice_.addLoops(random_, plan_.extraLoops);
    lattice_.carve(grid_);
    if (plan_.maze == finalMaze) {
        carveFinalChannel();
    } else if (plan_.dropRow >= 0 || plan_.comesDown) {
        if (plan_.comesDown) {
            wayDownRow_ = wayDownRow(lattice_, random_);
        }
        carveWayDown(lattice_, wayDownRow_, grid_);
    } else {
        grid_.at(24, 79) = cell::Passage;
    }
}

// The way that looks right runs along row 24 to a hidden wall before the goal; the true way
// turns into what looks like a wall at row 18 and comes down column 79 through the second one.
void Builder::carveFinalChannel() {
    for (int row = 15; row <= 24; ++row) {
        grid_.at(row, 78) = cell::Wall;
        grid_.at(row, finalChannelColumn) = cell::Wall;
    }
    grid_.at(18, 77) = cell::Passage;
    grid_.at(18, 78) = cell::BrightPassage;
    for (int row = 18; row <= 22; ++row) {
        grid_.at(row, finalChannelColumn) = cell::Passage;
    }
    grid_.at(23, 79) = cell::BrightPassage;
    grid_.at(24, 79) = cell::Passage;
    grid_.at(24, 77) = cell::Passage;
    grid_.at(24, 78) = cell::HiddenWall;
}

// The true way in cells: the shortest walk from the start to the cell above the goal, leaping
// single pits.
void Builder::findPaths() {
    nodePath_ = lattice_.path(0, goalNode());
    std::vector<int> previous(mazeCellCount + 1, 0);
    const int start = startEntry;
    const int goal = cellEntry(24, 79);
    std::vector<int> queue = {start};
    previous[start] = start;
    for (std::size_t next = 0; next < queue.size() && previous[goal] == 0; ++next) {
        for (int step : {-mazeColumns, -1, 1, mazeColumns}) {
            int to = queue[next] + step;
            if (grid_.entry(to) == cell::Pit && isOpen(grid_.entry(to + step))) {
                to += step;
            }
            if (previous[to] == 0 && isOpen(grid_.entry(to))) {
                previous[to] = queue[next];
                queue.push_back(to);
            }
        }
    }
    cellPath_.clear();
    if (previous[goal] == 0) {
        return;
    }
    for (int at = goal; at != start; at = previous[at]) {
        cellPath_.push_back(at);
    }
    cellPath_.push_back(start);
    std::reverse(cellPath_.begin(), cellPath_.end());
}

// The way through node k of the path runs straight on.
bool Builder::straightAt(std::size_t k) const {
    return k >= 1 && k + 1 < nodePath_.size() &&
           nodePath_[k] - nodePath_[k - 1] == nodePath_[k + 1] - nodePath_[k];
}

void Builder::setCells(const std::vector<int>& entries, CellValue value) {
    for (int entry : entries) {
        grid_.entry(entry) = value;
    }
}

// Pits across the true way where the marker comes at them straight, so a push jumps them: in the
// wall between two nodes entered straight, or (one-cell corridors) on a node passed straight
// through, which may come right after a turn.
void Builder::placePitJumps() {
    // Those in a row first, along the longest straight stretch of the way.
    std::vector<std::size_t> used = jumpRunPits(nodePath_, plan_.jumpsInARow);
    for (std::size_t k : used) {
        setCells(lattice_.wallCells(nodePath_[k], nodePath_[k + 1]), cell::Pit);
    }
    int placed = static_cast<int>(used.size());
    if (placed >= plan_.pitJumps) {
        return;
    }
    struct Site {
        std::vector<int> cells;
        std::size_t at;
    };
    std::vector<Site> sites;
    const std::size_t count = nodePath_.size();
    for (std::size_t k = 2; k + 3 < count; ++k) {
        // Without landing turns the way runs on straight past the landing too, so that a turn
        // key that comes late there does not bounce the marker back into the pit.
        const bool landsStraight = straightAt(k + 1) && straightAt(k + 2);
        if (straightAt(k) && (landsStraight || plan_.landingTurns)) {
            sites.push_back({lattice_.wallCells(nodePath_[k], nodePath_[k + 1]), k});
        }
        if (plan_.corridorWidth == 1 && straightAt(k) && lattice_.degree(nodePath_[k]) == 2 &&
            (straightAt(k - 1) || plan_.pitsAfterBends) &&
            (straightAt(k + 1) || plan_.landingTurns)) {
            sites.push_back({lattice_.nodeCells(nodePath_[k]), k});
        }
    }
    for (int i = static_cast<int>(sites.size()) - 1; i > 0; --i) {
        std::swap(sites[i], sites[random_.below(i + 1)]);
    }
    for (const Site& site : sites) {
        if (placed == plan_.pitJumps) {
            break;
        }
        const bool crowded = std::any_of(used.begin(), used.end(), [&](std::size_t k) {
            return (k > site.at ? k - site.at : site.at - k) < 3;
        });
        if (!crowded) {
            setCells(site.cells, cell::Pit);
            used.push_back(site.at);
            ++placed;
        }
    }
}

// Pits at the far ends of dead ends off the true way: a wrong turn that ends the run.
void Builder::placeDecoyPits() {
    std::vector<bool> onPath(lattice_.nodeCount(), false);
    for (int n : nodePath_) {
        onPath[n] = true;
    }
    std::vector<int> deadEnds;
    for (int n = 0; n < lattice_.nodeCount(); ++n) {
        if (!onPath[n] && lattice_.degree(n) == 1) {
            deadEnds.push_back(n);
        }
    }
    for (int placed = 0; placed < plan_.decoyPits && !deadEnds.empty(); ++placed) {
        const int pick = random_.below(static_cast<int>(deadEnds.size()));
        setCells(lattice_.nodeCells(deadEnds[pick]), cell::Pit);
        deadEnds.erase(deadEnds.begin() + pick);
    }
}

// In corridors two cells wide a bridge or a door spans the corridor: the cells beside the way.
void Builder::widen(std::vector<int>& stretch) const {
    std::vector<int> wide = stretch;
    for (std::size_t i = 0; i < stretch.size(); ++i) {
        int along = 1;
        if (i + 1 < stretch.size()) {
            along = stretch[i + 1] - stretch[i];
        } else if (i > 0) {
            along = stretch[i] - stretch[i - 1];
        }
        const int across = along == 1 || along == -1 ? mazeColumns : 1;
        for (int beside : {stretch[i] - across, stretch[i] + across}) {
            if (grid_.entry(beside) == cell::Passage && beside != startEntry &&
                std::find(wide.begin(), wide.end(), beside) == wide.end()) {
                wide.push_back(beside);
            }
        }
    }
    stretch = wide;
}

// Where any crumbling floor may lie. Not where a run has only just begun, for the first key may
// come late, nor where it is about to end, where a late key would cost the whole run. Not beside
// a pit or a black gap, so that no fallen floor joins a pit or stands in a black run. And not
// just before a bounce off a hidden wall, which would leave one step to find the way on.
bool Builder::floorMayFall(int entry) const {
    constexpr int startCorner = 4;
    constexpr int goalCorner = 8;
    const int stepsFromStart = rowOfEntry(entry) - 2 + columnOfEntry(entry) - 2;
    const int stepsToGoal =
        mazeRows - 1 - rowOfEntry(entry) + mazeColumns - 1 - columnOfEntry(entry);
    if (stepsFromStart <= startCorner || stepsToGoal <= goalCorner) {
        return false;
    }
    return std::none_of(allSteps.begin(), allSteps.end(), [&](int step) {
        const CellValue beside = grid_.entry(entry + step);
        const bool beforeABounce =
            isOpen(beside) && grid_.entry(entry + 2 * step) == cell::HiddenWall;
        return beside == cell::Pit || beside == cell::HiddenPassage || beforeABounce;
    });
}

// A stretch of the walk from one of its cells on: cells entered one after another in a line,
// open floor only. A crumbling floor is a straight bridge with no junction, for no choice is made
// on a floor that falls, and lies only where a floor may fall. In corridors two cells wide it
// spans the corridor.
std::vector<int> Builder::stretchFrom(const std::vector<int>& entered, std::size_t first,
                                      int wanted, CellValue kind) const {
    std::vector<int> stretch;
    for (std::size_t i = first; i < entered.size() && static_cast<int>(stretch.size()) < wanted;
         ++i) {
        const int entry = entered[i];
        const bool inLine = stretch.empty() || std::find(allSteps.begin(), allSteps.end(),
                                                         entry - stretch.back()) != allSteps.end();
        const bool straight =
            stretch.size() < 2 || entry - stretch.back() == stretch[1] - stretch[0];
        const bool junction = plan_.corridorWidth == 1 && openSides(entry) > 2;
        if (!inLine || grid_.entry(entry) != cell::Passage || entry == startEntry ||
            (kind == cell::CrumblingFloor &&
             (!straight || junction || !floorMayFall(entry) || missedTurnWays_[entry])) ||
            std::find(stretch.begin(), stretch.end(), entry) != stretch.end()) {
            break;
        }
        stretch.push_back(entry);
    }
    if (plan_.corridorWidth == 2) {
        widen(stretch);
        if (kind == cell::CrumblingFloor &&
            !std::all_of(stretch.begin(), stretch.end(),
                         [this](int entry) { return floorMayFall(entry); })) {
            return {};
        }
    }
    return stretch;
}

// The cells where a fallen floor would catch a missed turn of the par route with no way to save
// it: the way it runs on past a junction and the cell it comes back onto there, and the cell it
// comes back onto after a bounce off a hidden wall.
void Builder::markMissedTurnWays(const Route& par) {
    std::fill(missedTurnWays_.begin(), missedTurnWays_.end(), false);
    for (const MissedTurn& missed : missedTurns(MarkerModel(grid_), par)) {
        const int back = missed.comeBackOnto - missed.bounce;
        if (missed.bounce != missed.at) {
            for (int entry : missed.ranOver) {
                missedTurnWays_[entry] = true;
            }
            missedTurnWays_[missed.comeBackOnto] = true;
        } else if (grid_.entry(missed.bounce - back) == cell::HiddenWall) {
            missedTurnWays_[missed.comeBackOnto] = true;
        }
    }
}

// Crumbling floors and closing passages where they change the walk of a player who sees only
// the board: on cells it crosses and comes back to, when a false lead sends it back. There a
// crumbled floor is a pit to jump on the way back, a longer stretch or a closed door a way back
// lost, so that a detour must be found. Each is kept only if that player still finishes at the
// first try and no run can be shut in for ever.
int Builder::placeChangingStretches(CellValue kind, int count, int shortest, int longest) {
    int placed = 0;
    PlayerResult before = playByEye(grid_, 1);
    // Only a floor can catch a missed turn.
    const bool floors = kind == cell::CrumblingFloor;
    // Floors lie off the par route, as bridges on the way back from a false lead: the floors
    // behind missed turns are those on it.
    std::vector<bool> onPar(mazeCellCount + 1, false);
    if (floors) {
        const Route par =
            solveMaze(MarkerModel(grid_), RouteCost::fewestPresses, generatorPositionLimit);
        markMissedTurnWays(par);
        for (const RouteStep& step : par.steps) {
            onPar[step.move.after.entry] = true;
        }
    }
    std::vector<int> entered;
    std::vector<std::size_t> comebacks;
    // The places in the walk where it enters a plain cell it enters more than once.
    const auto findComebacks = [&] {
        entered = cellsEntered(grid_, before.walk);
        std::vector<int> times(mazeCellCount + 1, 0);
        for (int entry : entered) {
            ++times[entry];
        }
        comebacks.clear();
        for (std::size_t i = 0; i < entered.size(); ++i) {
            if (times[entered[i]] > 1 && grid_.entry(entered[i]) == cell::Passage &&
                !onPar[entered[i]]) {
                comebacks.push_back(i);
            }
        }
    };
    findComebacks();
    for (int tries = 0; tries < placementTries && placed < count; ++tries) {
        if (comebacks.empty()) {
            break;
        }
        const std::size_t first = comebacks[random_.below(static_cast<int>(comebacks.size()))];
        const int wanted =
            std::min(count - placed, shortest + random_.below(longest - shortest + 1));
        const std::vector<int> stretch = stretchFrom(entered, first, wanted, kind);
        if (stretch.empty() || static_cast<int>(stretch.size()) > count - placed) {
            continue;
        }
        setCells(stretch, kind);
        Route par;
        PlayerResult after;
        if (finishable(grid_, &par, nullptr, &after) && after.walk != before.walk) {
            placed += static_cast<int>(stretch.size());
            before = after;
            findComebacks();
            if (floors) {
                markMissedTurnWays(par);
            }
        } else {
            setCells(stretch, cell::Passage);
        }
    }
    return placed;
}

// Crumbling floors where a missed turn comes back: the marker runs on past the turn, turns back
// where the way ends and comes back onto the cell it has just left, fallen in by then. Where it
// turned back on the turn itself, the key still works there once more; a longer floor behind a
// turn leaves only that. Anywhere else the floor is one cell, and a push at once jumps it to
// plain floor beyond. Only on cells that neither the par route nor the player who sees only the
// board enters twice, so that neither changes, and where a floor may fall.
std::vector<FloorBehindATurn> Builder::floorsBehindMissedTurns(const Route& par,
                                                               const PlayerResult& player) const {
    std::vector<int> walked(mazeCellCount + 1, 0);
    for (int entry : cellsEntered(grid_, player.walk)) {
        ++walked[entry];
    }
    std::vector<int> routed(mazeCellCount + 1, 0);
    for (const RouteStep& step : par.steps) {
        if (step.move.kind == MoveKind::stepped || step.move.kind == MoveKind::leapt) {
            ++routed[step.move.after.entry];
        }
    }
    const auto fallsAlone = [&](int entry) {
        return grid_.entry(entry) == cell::Passage && openSides(entry) <= 2 && walked[entry] <= 1 &&
               routed[entry] <= 1 && floorMayFall(entry);
    };
    std::vector<FloorBehindATurn> floors;
    for (const MissedTurn& missed : missedTurns(MarkerModel(grid_), par)) {
        const int back = missed.comeBackOnto - missed.bounce;
        const bool onTheTurn = missed.bounce == missed.at;
        // A bounce off a wall that looks open comes as a surprise: no floor behind it. Past a
        // junction the bounce is at a dead end's tip, so that whoever comes back from there
        // comes straight at the fallen floor and can jump it.
        if (missed.falls || grid_.entry(missed.bounce - back) == cell::HiddenWall ||
            (!onTheTurn && openSides(missed.bounce) != 1) || !fallsAlone(missed.comeBackOnto) ||
            grid_.entry(missed.comeBackOnto + back) != cell::Passage) {
            continue;
        }
        FloorBehindATurn found{{missed.comeBackOnto}, missed.ranOver};
        std::vector<int>& floor = found.floor;
        const int longest = onTheTurn ? plan_.longestFloorBehindTurn : 1;
        while (static_cast<int>(floor.size()) < longest && fallsAlone(floor.back() + back) &&
               grid_.entry(floor.back() + 2 * back) == cell::Passage) {
            floor.push_back(floor.back() + back);
        }
        floors.push_back(found);
    }
    return floors;
}

// The plan's number of those floors, each a few cells from the next, as far as the count goes.
// A marker that misses a turn meets one fallen floor at most: none lies where another missed
// turn runs on.
int Builder::placeOvershootTraps(int count) {
    constexpr int trapSpacing = 3;
    Route par;
    PlayerResult player;
    if (count <= 0 || plan_.overshootTraps == 0 || !finishable(grid_, &par, nullptr, &player)) {
        return 0;
    }
    std::vector<FloorBehindATurn> floors = floorsBehindMissedTurns(par, player);
    for (int i = static_cast<int>(floors.size()) - 1; i > 0; --i) {
        std::swap(floors[i], floors[random_.below(i + 1)]);
    }
    const int wanted = plan_.overshootTraps;
    std::vector<int> placed;
    std::vector<std::vector<int>> laid;
    std::vector<bool> runOn(mazeCellCount + 1, false);
    for (FloorBehindATurn& found : floors) {
        std::vector<int>& floor = found.floor;
        const bool crowded = std::any_of(floor.begin(), floor.end(), [&](int entry) {
            return runOn[entry] || std::any_of(placed.begin(), placed.end(), [&](int trap) {
                       return std::abs(rowOfEntry(trap) - rowOfEntry(entry)) +
                                  std::abs(columnOfEntry(trap) - columnOfEntry(entry)) <
                              trapSpacing;
                   });
        });
        const auto plain = [&](int entry) { return grid_.entry(entry) == cell::Passage; };
        const bool whole = std::all_of(floor.begin(), floor.end(), plain) &&
                           std::all_of(found.ranOver.begin(), found.ranOver.end(), plain);
        floor.resize(std::min(floor.size(), static_cast<std::size_t>(count) - placed.size()));
        if (static_cast<int>(laid.size()) < wanted && !crowded && whole && !floor.empty()) {
            setCells(floor, cell::CrumblingFloor);
            placed.insert(placed.end(), floor.begin(), floor.end());
            for (int entry : found.ranOver) {
                runOn[entry] = true;
            }
            laid.push_back(floor);
        }
    }
    if (finishable(grid_, &par)) {
        return static_cast<int>(placed.size());
    }
    // Too many floors for the par route to be found in time, or some floor spoils the draft:
    // the most of them, in the order laid, that still leave it sound.
    const auto layFirst = [&](std::size_t kept) {
        for (std::size_t k = 0; k < laid.size(); ++k) {
            setCells(laid[k], k < kept ? cell::CrumblingFloor : cell::Passage);
        }
    };
    std::size_t sound = 0;
    std::size_t unsound = laid.size();
    while (unsound - sound > 1) {
        const std::size_t middle = (sound + unsound) / 2;
        layFirst(middle);
        (finishable(grid_, &par) ? sound : unsound) = middle;
    }
    layFirst(sound);
    int cells = 0;
    for (std::size_t k = 0; k < sound; ++k) {
        cells += static_cast<int>(laid[k].size());
    }
    return cells;
}

// Hidden passages as short black gaps in plain view where the true way runs straight: corridor
// on both sides, and no pit beside them, so that a black run between corridors is always safe.
int Builder::placeHiddenGaps(int gaps, int budget) {
    constexpr int shortestGap = 2;
    constexpr int longestGap = 4;
    int placed = 0;
    const int length = static_cast<int>(cellPath_.size());
    auto pitBeside = [&](int entry) {
        return std::any_of(allSteps.begin(), allSteps.end(),
                           [&](int step) { return grid_.entry(entry + step) == cell::Pit; });
    };
    for (int tries = 0; tries < placementTries * 4 && gaps > 0 && length > 8; ++tries) {
        const int wanted = shortestGap + random_.below(longestGap - shortestGap + 1);
        if (placed + wanted > budget) {
            break;
        }
        const int first = 3 + random_.below(length - wanted - 6);
        const int step = cellPath_[first] - cellPath_[first - 1];
        bool fits = true;
        for (int i = first - 2; i <= first + wanted + 1 && fits; ++i) {
            const int entry = cellPath_[i];
            fits = cellPath_[i] - cellPath_[i - 1] == step && grid_.entry(entry) == cell::Passage &&
                   !pitBeside(entry) && entry != startEntry;
        }
        if (!fits) {
            continue;
        }
        std::vector<int> gap(cellPath_.begin() + first, cellPath_.begin() + first + wanted);
        setCells(gap, cell::HiddenPassage);
        placed += wanted;
        --gaps;
    }
    return placed;
}

// A hidden wall never stands where a jump lands, nor (before the seventh level) beside the cell
// a jump leaves: a jump that looks possible must be possible. Nor beside the black field.
bool Builder::fairPlaceForHiddenWall(int entry) const {
    // A hidden wall on the last stretch of the bottom row before the goal is Maze 101's secret.
    if (plan_.maze != finalMaze && rowOfEntry(entry) == mazeRows - 1 &&
        columnOfEntry(entry) > mazeColumns - finalStretchColumns) {
        return false;
    }
    for (int step : allSteps) {
        // Nor beside the black field, which reads as black between corridors.
        if (blackField_[entry + step]) {
            return false;
        }
        const int pit = entry - step;
        const bool landing = grid_.entry(pit) == cell::Pit && isOpen(grid_.entry(pit - step));
        if (landing) {
            return false;
        }
        // Nor where a bounce off it comes back onto a crumbling floor: a way that looks open
        // would leave the player one step to find the turn.
        if (bounceComesBackOntoAFloor(grid_, entry, step)) {
            return false;
        }
        // Nor as a fake way on beside a floor or door that changes once left: a marker sent on
        // into it would bounce back onto a pit or a shut door.
        const CellValue next = grid_.entry(entry - step);
        if (next == cell::CrumblingFloor || next == cell::ClosingPassage) {
            return false;
        }
        const int beside = entry + step;
        if (!plan_.wallsBesideTakeOffs && isOpen(grid_.entry(beside))) {
            for (int onward : allSteps) {
                if (grid_.entry(beside + onward) == cell::Pit) {
                    return false;
                }
            }
        }
    }
    return true;
}

// No rows, ladders or steps of fake openings. At the widest spacing a hidden wall keeps clear of
// any other within two cells across and down, and a row or a column holds only a few; closer,
// it still touches none and keeps three cells from the next in line.
bool Builder::combed(int entry, Spacing spacing) const {
    constexpr int mostInALine = 5;
    constexpr int reachInLine = 3;
    const int row = rowOfEntry(entry);
    const int column = columnOfEntry(entry);
    const auto hiddenWallAt = [&](int r, int c) {
        return r >= 1 && r <= mazeRows && c >= 1 && c <= mazeColumns &&
               grid_.at(r, c) == cell::HiddenWall;
    };
    if (spacing == Spacing::none) {
        return false;
    }
    const int clearance = spacing == Spacing::widest ? 2 : 1;
    for (int r = row - clearance; r <= row + clearance; ++r) {
        for (int c = column - clearance; c <= column + clearance; ++c) {
            if (hiddenWallAt(r, c)) {
                return true;
            }
        }
    }
    if (spacing == Spacing::widest) {
        int inRow = 0;
        for (int c = 1; c <= mazeColumns; ++c) {
            inRow += hiddenWallAt(row, c) ? 1 : 0;
        }
        int inColumn = 0;
        for (int r = 1; r <= mazeRows; ++r) {
            inColumn += hiddenWallAt(r, column) ? 1 : 0;
        }
        return inRow >= mostInALine || inColumn >= mostInALine;
    }
    for (int far = 1; far <= reachInLine; ++far) {
        if (hiddenWallAt(row - far, column) || hiddenWallAt(row + far, column) ||
            hiddenWallAt(row, column - far) || hiddenWallAt(row, column + far)) {
            return true;
        }
    }
    return false;
}

// Hidden walls with a job: false short cuts (a wall that looks open between two far-apart
// stretches of the true way), then false side openings off it. As filler they take the rest
// exactly, as false side turnings anywhere, kept apart where they can be.
int Builder::placeHiddenWalls(int count, bool asFiller) {
    std::vector<int> indexOnPath(lattice_.nodeCount(), -1);
    for (std::size_t k = 0; k < nodePath_.size(); ++k) {
        indexOnPath[nodePath_[k]] = static_cast<int>(k);
    }
    std::vector<std::vector<int>> shortCuts;
    std::vector<std::vector<int>> sideOpenings;
    for (int n : nodePath_) {
        for (int m : lattice_.neighbours(n)) {
            if (lattice_.joined(n, m)) {
                continue;
            }
            std::vector<int> cells = lattice_.wallCells(n, m);
            std::erase_if(cells, [this](int e) { return grid_.entry(e) != cell::Wall; });
            if (cells.empty()) {
                continue;
            }
            if (indexOnPath[m] >= 0 && std::abs(indexOnPath[m] - indexOnPath[n]) >= 6) {
                if (m > n) {
                    shortCuts.push_back(cells);
                }
            } else if (indexOnPath[m] < 0) {
                sideOpenings.push_back(cells);
            }
        }
    }
    // False side turnings beside the true way first, where the player sees them as choices.
    std::vector<std::vector<int>> besideTheWay;
    std::vector<std::vector<int>> falseLeads;
    if (asFiller) {
        std::vector<bool> onWay(mazeCellCount + 1, false);
        for (int entry : cellPath_) {
            onWay[entry] = true;
        }
        for (int entry = 1; entry <= mazeCellCount; ++entry) {
            const int row = rowOfEntry(entry);
            const int column = columnOfEntry(entry);
            if (row == 1 || row == mazeRows || column == 1 || column == mazeColumns ||
                grid_.entry(entry) != cell::Wall) {
                continue;
            }
            int openSides = 0;
            for (int step : allSteps) {
                openSides += isOpen(grid_.entry(entry + step)) ? 1 : 0;
            }
            const bool beside = std::any_of(allSteps.begin(), allSteps.end(),
                                            [&](int step) { return onWay[entry + step]; });
            if (openSides == 1) {
                (beside ? besideTheWay : falseLeads).push_back({entry});
            }
        }
    }
    for (auto* group : {&shortCuts, &sideOpenings, &besideTheWay, &falseLeads}) {
        for (int i = static_cast<int>(group->size()) - 1; i > 0; --i) {
            std::swap((*group)[i], (*group)[random_.below(i + 1)]);
        }
    }
    // Filler draws closer only when the count cannot be met otherwise.
    int placed = 0;
    for (const Spacing spacing : {Spacing::widest, Spacing::close, Spacing::none}) {
        if (spacing != Spacing::widest && !asFiller) {
            break;
        }
        for (auto* group : {&shortCuts, &sideOpenings, &besideTheWay, &falseLeads}) {
            for (std::vector<int>& cells : *group) {
                if (cells.empty() || combed(cells.back(), spacing)) {
                    continue;
                }
                while (!cells.empty() && placed < count &&
                       grid_.entry(cells.back()) == cell::Wall &&
                       fairPlaceForHiddenWall(cells.back())) {
                    grid_.entry(cells.back()) = cell::HiddenWall;
                    cells.pop_back();
                    ++placed;
                }
            }
        }
    }
    return placed;
}

// A hidden passage that only a turn enters, between two stretches of the true way far apart
// along it: the longest such short cut that leaves the draft sound.
void Builder::placeShortCut() {
    const int shortest = static_cast<int>(nodePath_.size()) / shortCutShare;
    for (const GapSite& site : gapSites(lattice_, nodePath_, grid_, shortest)) {
        if (site.skipped == 0) {
            break;
        }
        grid_.entry(site.entry) = cell::HiddenPassage;
        Route par;
        if (finishable(grid_, &par) &&
            std::any_of(par.steps.begin(), par.steps.end(), [&](const RouteStep& step) {
                return step.move.after.entry == site.entry;
            })) {
            findPaths();
            return;
        }
        grid_.entry(site.entry) = cell::Wall;
    }
}

// A black field between two stretches of the true way far apart along it: a run of the wall
// between them turned to pits, one cell of it, not at its ends, a hidden passage. Only a turn
// leads into the field, no push can jump it and no corridor runs straight into it; from the board
// no one can tell which cell is the way through, and whoever knows the maze cuts the way short.
void Builder::placeBlackField() {
    constexpr int widest = 9;
    const int shortest = static_cast<int>(nodePath_.size()) / shortCutShare;
    const auto plain = [&](int entry) {
        const CellValue value = grid_.entry(entry);
        return (value == cell::Passage || value == cell::Wall) && entry != startEntry;
    };
    // A pit in the wall that a marker can only turn into: open floor on one side at least, and
    // never open floor on both with room to come at it straight.
    const auto pitMayStand = [&](int entry, int step) {
        const int row = rowOfEntry(entry);
        const int column = columnOfEntry(entry);
        if (row <= 2 || row >= mazeRows - 1 || column <= 2 || column >= mazeColumns - 1 ||
            grid_.entry(entry) != cell::Wall || !plain(entry - step) || !plain(entry + step)) {
            return false;
        }
        const bool openBefore = isOpen(grid_.entry(entry - step));
        const bool openAfter = isOpen(grid_.entry(entry + step));
        const bool jumpable =
            openBefore && openAfter &&
            (isOpen(grid_.entry(entry - 2 * step)) || isOpen(grid_.entry(entry + 2 * step)));
        return (openBefore || openAfter) && !jumpable;
    };
    for (const GapSite& site : gapSites(lattice_, nodePath_, grid_, shortest)) {
        if (site.skipped == 0) {
            break;
        }
        const bool acrossRows = isOpen(grid_.entry(site.entry - mazeColumns));
        const int step = acrossRows ? mazeColumns : 1;
        const int along = acrossRows ? 1 : mazeColumns;
        std::vector<int> field = {site.entry};
        for (int way : {-along, along}) {
            int reach = 0;
            while (reach < widest / 2 && pitMayStand(site.entry + (reach + 1) * way, step)) {
                ++reach;
            }
            // Nothing that looks open runs on straight into the field's end.
            while (reach > 0 && grid_.entry(site.entry + (reach + 1) * way) != cell::Wall) {
                --reach;
            }
            if (reach == 0) {
                field.clear();
                break;
            }
            for (int k = 1; k <= reach; ++k) {
                field.push_back(site.entry + k * way);
            }
        }
        if (static_cast<int>(field.size()) < fewestFieldCells) {
            continue;
        }
        setCells(field, cell::Pit);
        grid_.entry(site.entry) = cell::HiddenPassage;
        Route par;
        if (finishable(grid_, &par) &&
            std::any_of(par.steps.begin(), par.steps.end(), [&](const RouteStep& routeStep) {
                return routeStep.move.after.entry == site.entry;
            })) {
            for (int entry : field) {
                blackField_[entry] = true;
            }
            return;
        }
        setCells(field, cell::Wall);
    }
}

// A pit of the same look beside the true way: black between two corridors, where only a turn
// leads, so that a black gap is not always a way through. Never beside a cell that changes.
void Builder::placeDecoyGap() {
    std::vector<GapSite> sites = gapSites(lattice_, nodePath_, grid_, 0);
    for (int i = static_cast<int>(sites.size()) - 1; i > 0; --i) {
        std::swap(sites[i], sites[random_.below(i + 1)]);
    }
    for (const GapSite& site : sites) {
        const bool changingBeside = std::any_of(allSteps.begin(), allSteps.end(), [&](int step) {
            const CellValue beside = grid_.entry(site.entry + step);
            return beside != cell::Passage && beside != cell::Wall;
        });
        if (changingBeside) {
            continue;
        }
        grid_.entry(site.entry) = cell::Pit;
        if (finishable(grid_)) {
            return;
        }
        grid_.entry(site.entry) = cell::Wall;
    }
}

// Bridges on the way back from false leads, laid once every hidden wall stands: crumbling floors
// on cells the player who sees only the board crosses and comes back over, off the par route,
// each cell in place of a hidden wall that player never meets, so that the count stays. None
// touches a hidden wall, and each is kept only if the draft stays sound and the walk changes.
int Builder::placeBridges(int count) {
    if (count <= 0) {
        return 0;
    }
    Route par;
    PlayerResult before;
    if (!finishable(grid_, &par, nullptr, &before)) {
        return 0;
    }
    int placed = 0;
    for (int tries = 0; tries < bridgeTries && placed < count; ++tries) {
        markMissedTurnWays(par);
        std::vector<bool> onPar(mazeCellCount + 1, false);
        for (const RouteStep& step : par.steps) {
            onPar[step.move.after.entry] = true;
        }
        const std::vector<int> entered = cellsEntered(grid_, before.walk);
        std::vector<int> times(mazeCellCount + 1, 0);
        for (int entry : entered) {
            ++times[entry];
        }
        std::vector<std::size_t> comebacks;
        for (std::size_t i = 0; i < entered.size(); ++i) {
            if (times[entered[i]] > 1 && grid_.entry(entered[i]) == cell::Passage &&
                !onPar[entered[i]]) {
                comebacks.push_back(i);
            }
        }
        const FirstTry first = firstTryOf(grid_, before);
        std::vector<int> unmet;
        for (int entry = 1; entry <= mazeCellCount; ++entry) {
            if (grid_.entry(entry) == cell::HiddenWall && !first.met[entry]) {
                unmet.push_back(entry);
            }
        }
        if (comebacks.empty()) {
            break;
        }
        const std::size_t at = comebacks[random_.below(static_cast<int>(comebacks.size()))];
        const int wanted = std::min(count - placed, 1 + random_.below(longestBridge));
        const std::vector<int> stretch = stretchFrom(entered, at, wanted, cell::CrumblingFloor);
        const bool besideAHiddenWall = std::any_of(stretch.begin(), stretch.end(), [&](int entry) {
            return std::any_of(allSteps.begin(), allSteps.end(), [&](int step) {
                return grid_.entry(entry + step) == cell::HiddenWall;
            });
        });
        if (stretch.empty() || besideAHiddenWall || unmet.size() < stretch.size() ||
            static_cast<int>(stretch.size()) > count - placed) {
            continue;
        }
        std::vector<int> walls;
        for (std::size_t k = 0; k < stretch.size(); ++k) {
            const int pick = random_.below(static_cast<int>(unmet.size()));
            walls.push_back(unmet[pick]);
            unmet.erase(unmet.begin() + pick);
        }
        setCells(stretch, cell::CrumblingFloor);
        setCells(walls, cell::Wall);
        Route after;
        PlayerResult played;
        if (finishable(grid_, &after, nullptr, &played) && played.walk != before.walk &&
            !unsavableMissedTurn(grid_, after)) {
            placed += static_cast<int>(stretch.size());
            par = after;
            before = played;
        } else {
            setCells(stretch, cell::Passage);
            setCells(walls, cell::HiddenWall);
        }
    }
    return placed;
}

std::optional<MazeGrid> Builder::build() {
    layOut();
    findPaths();
    if (nodePath_.empty() || cellPath_.empty()) {
        refusal_ = "no way to the goal";
        return std::nullopt;
    }
    // The secret of Maze 101 is a turn into what looks like a wall, not a corridor running on.
    const int beforeSecret = goalNode();
    if (plan_.maze == finalMaze && lattice_.joined(beforeSecret - 1, beforeSecret)) {
        refusal_ = "the way to the first bright passage runs straight into it";
        return std::nullopt;
    }
    placePitJumps();
    placeDecoyPits();
    findPaths();
    if (!finishable(grid_)) {
        refusal_ = "the pits cannot all be jumped";
        return std::nullopt;
    }
    const int budget = plan_.escapedCells;
    placeHiddenGaps(plan_.hiddenPassageGaps, budget);
    // The false leads come first: they are what sends a player back over a changing floor.
    const int left = budget - escapedCellsIn(grid_);
    // At most half of the escaped cells are crumbling floors, so that the other kinds count.
    const int crumblingAtMost = budget / 2;
    const int crumbling =
        std::min(crumblingAtMost, static_cast<int>(std::lround(left * plan_.crumblingShare)));
    const int closing = static_cast<int>(std::lround(left * plan_.closingShare));
    placeHiddenWalls(static_cast<int>(std::lround(left * plan_.falseLeadShare)), false);
    // Doors first: fewer places suit them, for another way must lead round.
    placeChangingStretches(cell::ClosingPassage, closing, 1, 2);
    placeChangingStretches(cell::CrumblingFloor, crumbling, 1, 6);
    const auto crumblingLaid = [&] {
        return static_cast<int>(
            std::count(grid_.cells.begin(), grid_.cells.end(), cell::CrumblingFloor));
    };
    placeOvershootTraps(
        std::min(budget - escapedCellsIn(grid_), crumblingAtMost - crumblingLaid()));
    if (plan_.hiddenShortCut && escapedCellsIn(grid_) < budget) {
        placeShortCut();
    }
    if (plan_.blackField && escapedCellsIn(grid_) < budget) {
        placeBlackField();
    }
    if (plan_.decoyGap) {
        placeDecoyGap();
    }
    const int filler = budget - escapedCellsIn(grid_);
    if (placeHiddenWalls(filler, true) != filler) {
        refusal_ = "too few places for hidden walls";
        return std::nullopt;
    }
    if (plan_.moreBridges) {
        placeBridges(std::min(budget / bridgeShare, crumblingAtMost) - crumblingLaid());
    }
    if (const std::vector<std::string> problems = mazeProblems(grid_, plan_.maze);
        !problems.empty()) {
        refusal_ = problems.front();
        return std::nullopt;
    }
    return grid_;
}

}  // namespace

GeneratedMaze generateMaze(int maze, std::uint64_t seed, int attempts) {
    GeneratedMaze best;
    best.plan = planFor(maze);
    const int middle = (best.plan.parLow + best.plan.parHigh) / 2;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        ++best.attempts;
        SeededRandom mixer(seed ^ (static_cast<std::uint64_t>(maze) << 32) ^
                           static_cast<std::uint64_t>(attempt) << 48);
        Builder builder(best.plan, mixer.next());
        const std::optional<MazeGrid> grid = builder.build();
        if (!grid) {
            best.lastRefusal = builder.refusal();
            continue;
        }
        Route route;
        PlayerResult player;
        if (!finishable(*grid, &route, &best.lastRefusal, &player)) {
            continue;
        }
        if (unsavableMissedTurn(*grid, route)) {
            best.lastRefusal = "a missed turn comes back onto a floor it cannot be saved from";
            continue;
        }
        if (const std::optional<CellValue> idle = idleKind(*grid, route, player)) {
            best.lastRefusal = std::string("its ") + kindName(*idle) + " change nothing";
            continue;
        }
        if (measureTiming(*grid, maze).shutInRuns() > 0) {
            best.lastRefusal = "a player whose keys come late can be shut in";
            continue;
        }
        const int par = route.moves();
        const bool inWindow = par >= best.plan.parLow && par <= best.plan.parHigh;
        const bool complete = holdsEveryKind(*grid, best.plan);
        const auto rank = [&](bool holdsAll, bool fits, int steps) {
            return std::tuple(holdsAll, fits, -std::abs(steps - middle));
        };
        if (best.par == 0 ||
            rank(complete, inWindow, par) > rank(best.complete, best.inWindow, best.par)) {
            best.grid = *grid;
            best.par = par;
            best.inWindow = inWindow;
            best.complete = complete;
        }
        if (best.inWindow && best.complete) {
            break;
        }
    }
    return best;
}

}  // namespace orvanel::maze
