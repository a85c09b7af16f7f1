#include "tools/maze/sighted_player.h"

#include <algorithm>
#include <array>
#include <optional>

#include "tools/maze/board_look.h"

namespace orvanel::maze {

namespace {

// A run that has not ended after this many moves is taken as lost: the player gave up on it.
constexpr int moveLimit = 20'000;
constexpr long planPositionLimit = 500'000;
constexpr std::array<int, 4> neighbourSteps = {-mazeColumns, -1, 1, mazeColumns};

// How far the player goes beyond what it can read.
enum class Boldness { readsTheLook, betsOnBlack, betsOnBright };

constexpr std::array<Boldness, 3> allBoldness = {Boldness::readsTheLook, Boldness::betsOnBlack,
                                                 Boldness::betsOnBright};

bool inside(int entry) {
    const int row = rowOfEntry(entry);
    const int column = columnOfEntry(entry);
    return row > 1 && row < mazeRows && column > 1 && column < mazeColumns;
}

// Cells that behave alike for a plan: any open cell that stays open is a passage, any wall a wall.
CellValue behaviourOf(CellValue value) {
    if (value == cell::HiddenPassage || value == cell::BrightPassage) {
        return cell::Passage;
    }
    return value == cell::HiddenWall ? cell::Wall : value;
}

class Player {
  public:
    explicit Player(const MazeGrid& loaded)
        : loaded_(loaded), real_(loaded), known_(mazeCellCount + 1, false) {}

    PlayerResult play(int runs);

  private:
    // The maze as the player believes it is, and the cells it would be betting on.
    MazeGrid belief(Boldness boldness, const MarkerPosition& at, std::vector<bool>& bets) const;
    bool blackRunAt(int entry) const;
    std::optional<Route> plan(const MarkerPosition& at);
    // What the move showed; true when that differs from what the plan believed.
    bool learn(const MarkerPosition& before, const Move& move);
    bool learnCell(int entry);
    void playRun(int run);

    const MazeGrid& loaded_;
    const MarkerModel real_;
    std::vector<bool> known_;
    MazeGrid believed_;
    std::vector<bool> bets_;
    PlayerResult result_;
};

bool Player::blackRunAt(int entry) const {
    for (int step : neighbourSteps) {
        const int next = entry + step;
        if (inside(next) && lookOf(loaded_.entry(next)) == Look::black) {
            return true;
        }
    }
    return false;
}

MazeGrid Player::belief(Boldness boldness, const MarkerPosition& at,
                        std::vector<bool>& bets) const {
    MazeGrid grid;
    bets.assign(mazeCellCount + 1, false);
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        const CellValue value = loaded_.entry(entry);
        CellValue believed = cell::Passage;
        if (known_[entry]) {
            believed = value == cell::HiddenWall ? cell::Wall : value;
            // Betting, the player keeps to the floors as they are now: whether a bet holds
            // matters more to it than what the floors will do later.
            const bool changing = value == cell::CrumblingFloor || value == cell::ClosingPassage;
            if (changing && boldness != Boldness::readsTheLook) {
                believed = behaviourOf(real_.valueAt(at, entry));
            }
        } else if (lookOf(value) == Look::bright) {
            const bool bet = boldness == Boldness::betsOnBright && inside(entry);
            believed = bet ? cell::BrightPassage : cell::Wall;
            bets[entry] = bet;
        } else if (lookOf(value) == Look::black) {
            const bool bet = boldness != Boldness::readsTheLook && blackRunAt(entry);
            believed = bet ? cell::HiddenPassage : cell::Pit;
            bets[entry] = bet;
        }
        grid.entry(entry) = believed;
    }
    return grid;
}

std::optional<Route> Player::plan(const MarkerPosition& at) {
    for (Boldness boldness : allBoldness) {
        std::vector<bool> bets;
        MazeGrid grid = belief(boldness, at, bets);
        const MarkerModel model(grid);
        RouteSearch search;
        search.cost = RouteCost::fewestPresses;
        search.positionLimit = planPositionLimit;
        search.start.entry = at.entry;
        search.start.step = at.step;
        for (int entry = 1; entry <= mazeCellCount; ++entry) {
            const CellValue value = grid.entry(entry);
            const bool changing = value == cell::CrumblingFloor || value == cell::ClosingPassage;
            if (changing && real_.valueAt(at, entry) != value) {
                search.start = model.withLeft(search.start, entry);
            }
        }
        if (boldness != Boldness::readsTheLook) {
            search.bets = bets;
        }
        Route route = solveMaze(model, search);
        if (route.finished) {
            believed_ = grid;
            bets_ = bets;
            return route;
        }
    }
    return std::nullopt;
}

bool Player::learnCell(int entry) {
    if (known_[entry]) {
        return false;
    }
    known_[entry] = true;
    return behaviourOf(loaded_.entry(entry)) != behaviourOf(believed_.entry(entry));
}

bool Player::learn(const MarkerPosition& before, const Move& move) {
    bool news = false;
    if (move.shown != 0) {
        news = learnCell(move.shown) || news;
    }
    if (move.fellInto != 0) {
        news = learnCell(move.fellInto) || news;
    }
    if (move.kind == MoveKind::stepped || move.kind == MoveKind::leapt) {
        // A cell left shows what it was: trail, a pit where it crumbled, a wall where it closed.
        news = learnCell(before.entry) || news;
        const CellValue believedThere = believed_.entry(before.entry);
        const bool changeForeseen =
            believedThere == cell::CrumblingFloor || believedThere == cell::ClosingPassage;
        news = news || (!changeForeseen && behaviourOf(real_.valueAt(move.after, before.entry)) !=
                                               behaviourOf(believedThere));
        if (lookOf(loaded_.entry(move.after.entry)) != Look::normal) {
            news = learnCell(move.after.entry) || news;  // standing on it: it is open
        }
    }
    if (move.kind == MoveKind::leapt) {
        const int passedOver = (before.entry + move.after.entry) / 2;
        if (real_.valueAt(move.after, passedOver) != loaded_.entry(passedOver)) {
            news = learnCell(passedOver) || news;
        }
    }
    return news;
}

void Player::playRun(int run) {
    MarkerPosition at;
    int moves = 0;
    while (moves < moveLimit) {
        const std::optional<Route> route = plan(at);
        if (!route) {
            result_.deaths.push_back({run, at.entry, true});
            return;
        }
        for (const RouteStep& step : route->steps) {
            const Move move = real_.act(at, step.action);
            result_.walk.push_back(step.action);
            ++moves;
            const bool entered = move.kind == MoveKind::stepped || move.kind == MoveKind::leapt;
            if (entered && bets_[move.after.entry]) {
                ++result_.bets;
            }
            const bool news = learn(at, move);
            if (move.kind == MoveKind::arrived) {
                result_.finished = true;
                return;
            }
            if (move.kind == MoveKind::fell) {
                result_.deaths.push_back({run, move.fellInto, false});
                return;
            }
            const bool asPlanned = move.kind == step.move.kind &&
                                   move.after.entry == step.move.after.entry &&
                                   move.after.step == step.move.after.step;
            at = move.after;
            if (news || !asPlanned) {
                break;
            }
        }
    }
    result_.deaths.push_back({run, at.entry, true});
}

PlayerResult Player::play(int runs) {
    for (int run = 1; run <= runs && !result_.finished; ++run) {
        const auto knownBefore = std::count(known_.begin(), known_.end(), true);
        playRun(run);
        if (std::count(known_.begin(), known_.end(), true) == knownBefore) {
            break;  // it learnt nothing: the next run would go the same way
        }
    }
    return result_;
}

}  // namespace

PlayerResult playByEye(const MazeGrid& loaded, int runs) {
    return Player(loaded).play(runs);
}

std::string describeDeath(const PlayerDeath& death) {
    return "run " + std::to_string(death.run) + (death.shutIn ? ": shut in at" : ": fell at") +
           " row " + std::to_string(rowOfEntry(death.entry)) + ", column " +
           std::to_string(columnOfEntry(death.entry));
}

}  // namespace orvanel::maze
