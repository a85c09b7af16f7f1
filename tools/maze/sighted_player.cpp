#include "tools/maze/sighted_player.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>

#include "tools/maze/board_look.h"
#include "tools/maze/seeded_random.h"

namespace orvanel::maze {

namespace {

// A run that has not ended after this many moves is taken as lost: the player gave up on it.
constexpr int moveLimit = 20'000;
constexpr long planPositionLimit = 20'000;
constexpr long fallbackPositionLimit = 200'000;
// A key is never later than this many steps.
constexpr int latestKey = 4;
// A death this few moves after a late key is the late key's doing.
constexpr int lateKeyReach = 6;
// Off its way, the player looks this many moves ahead for a way back onto it.
constexpr int wayBackMoves = 16;
constexpr std::array<Action, 5> allActions = {Action::wait, Action::up, Action::left, Action::right,
                                              Action::down};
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

// What one move of a run came to.
enum class MoveEnd { goesOn, news, ended };

class Player {
  public:
    Player(const MazeGrid& loaded, const PlayerTiming& timing, bool informed)
        : loaded_(loaded),
          real_(loaded),
          reach_(real_),
          known_(mazeCellCount + 1, informed),
          timing_(timing),
          random_(timing.seed) {}

    PlayerResult play(int runs);

  private:
    // The maze as the player believes it is, and the cells it would be betting on.
    MazeGrid belief(Boldness boldness, const MarkerPosition& at, std::vector<bool>& bets) const;
    bool blackRunAt(int entry) const;
    // The position in a model of the maze as believed, with its floors as they are now.
    MarkerPosition believedPosition(const MarkerModel& model, const MarkerPosition& at) const;
    std::optional<Route> plan(const MarkerPosition& at);
    // The fewest moves back onto the route from a step of it on, then the rest of the route.
    std::optional<Route> wayBack(const MarkerPosition& at, const Route& route,
                                 std::size_t next) const;
    // What the move showed; true when that differs from what the plan believed.
    bool learn(const MarkerPosition& before, const Move& move);
    bool learnCell(int entry);
    // How many steps late the key for that action comes at that position.
    int latenessOf(Action action, const MarkerPosition& at);
    MoveEnd perform(Action action, MarkerPosition& at, int run);
    void follow(const Route& route);
    // Whether the route after its current step enters or leaps over any of the cells.
    bool routeStillUses(std::initializer_list<int> entries) const;
    void endRun(int run, int entry, DeathCause cause);
    void playRun(int run);

    const MazeGrid& loaded_;
    const MarkerModel real_;
    GoalReach reach_;
    std::vector<bool> known_;
    const PlayerTiming timing_;
    SeededRandom random_;
    int movesSinceLateKey_ = lateKeyReach;
    std::vector<int> lastUse_;  // for each cell, the last step of the route that uses it, or -1
    int currentStep_ = 0;
    bool beliefStale_ = false;  // it learnt something since the last plan
    MazeGrid believed_;
    std::unique_ptr<MarkerModel> believedModel_;
    MarkerPosition planStart_;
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

MarkerPosition Player::believedPosition(const MarkerModel& model, const MarkerPosition& at) const {
    MarkerPosition position;
    position.entry = at.entry;
    position.step = at.step;
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        const CellValue value = model.board().entry(entry);
        const bool changing = value == cell::CrumblingFloor || value == cell::ClosingPassage;
        if (changing && real_.valueAt(at, entry) != value) {
            position = model.withLeft(position, entry);
        }
    }
    return position;
}

std::optional<Route> Player::plan(const MarkerPosition& at) {
    for (Boldness boldness : allBoldness) {
        std::vector<bool> bets;
        MazeGrid grid = belief(boldness, at, bets);
        auto model = std::make_unique<MarkerModel>(grid);
        RouteSearch search;
        search.cost = RouteCost::fewestPresses;
        search.positionLimit = planPositionLimit;
        search.start = believedPosition(*model, at);
        if (boldness != Boldness::readsTheLook) {
            search.bets = bets;
        }
        Route route = solveMaze(*model, search);
        if (route.searchCut) {
            // Too many ways to weigh: the shortest way, minding only the floors fallen so far.
            for (int entry = 1; entry <= mazeCellCount; ++entry) {
                if (grid.entry(entry) == cell::CrumblingFloor) {
                    grid.entry(entry) = real_.valueAt(at, entry) == cell::CrumblingFloor
                                            ? cell::Passage
                                            : cell::Pit;
                }
            }
            model = std::make_unique<MarkerModel>(grid);
            search.cost = RouteCost::fewestMoves;
            search.start = believedPosition(*model, at);
            search.positionLimit = fallbackPositionLimit;
            route = solveMaze(*model, search);
        }
        if (route.finished) {
            believed_ = grid;
            believedModel_ = std::move(model);
            beliefStale_ = false;
            planStart_ = at;
            bets_ = bets;
            return route;
        }
    }
    return std::nullopt;
}

std::optional<Route> Player::wayBack(const MarkerPosition& at, const Route& route,
                                     std::size_t next) const {
    constexpr int headings = 4;
    auto slotOf = [](int entry, int step) {
        const int heading = step == -mazeColumns ? 0 : step == -1 ? 1 : step == 1 ? 2 : 3;
        return entry * headings + heading;
    };
    // The first step of the route taken from each cell and heading, from the next one on.
    std::vector<int> stepFrom((mazeCellCount + 1) * headings, -1);
    for (std::size_t k = route.steps.size(); k-- > next;) {
        const MarkerPosition& from = k == 0 ? planStart_ : route.steps[k - 1].move.after;
        stepFrom[slotOf(from.entry, from.step)] = static_cast<int>(k);
    }
    struct Reached {
        MarkerPosition position;
        int parent = -1;
        RouteStep stepHere;
        int moves = 0;
    };
    std::vector<Reached> reached = {{believedPosition(*believedModel_, at), -1, {}, 0}};
    std::vector<bool> seen((mazeCellCount + 1) * headings, false);
    seen[slotOf(at.entry, at.step)] = true;
    for (std::size_t k = 0; k < reached.size(); ++k) {
        const int found = stepFrom[slotOf(reached[k].position.entry, reached[k].position.step)];
        if (found >= 0) {
            Route back;
            back.finished = true;
            for (int at = static_cast<int>(k); reached[at].parent >= 0; at = reached[at].parent) {
                back.steps.push_back(reached[at].stepHere);
            }
            std::reverse(back.steps.begin(), back.steps.end());
            back.steps.insert(back.steps.end(), route.steps.begin() + found, route.steps.end());
            return back;
        }
        if (reached[k].moves == wayBackMoves) {
            continue;
        }
        for (Action action : allActions) {
            const Move move = believedModel_->act(reached[k].position, action);
            const bool moved = move.kind == MoveKind::stepped || move.kind == MoveKind::leapt ||
                               move.kind == MoveKind::bounced;
            const int slot = slotOf(move.after.entry, move.after.step);
            if (!moved || seen[slot] ||
                (action != Action::wait && move.kind == MoveKind::bounced)) {
                continue;
            }
            seen[slot] = true;
            reached.push_back(
                {move.after, static_cast<int>(k), {action, move}, reached[k].moves + 1});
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

int Player::latenessOf(Action action, const MarkerPosition& at) {
    if (action == Action::wait) {
        return 0;
    }
    const double chance = stepOf(action) == at.step ? timing_.lateJump : timing_.lateTurn;
    int late = 0;
    while (late < latestKey && random_.chance(chance)) {
        ++late;
    }
    return late;
}

void Player::endRun(int run, int entry, DeathCause cause) {
    if (cause == DeathCause::surprise && movesSinceLateKey_ < lateKeyReach) {
        cause = DeathCause::lateKey;
    }
    result_.deaths.push_back({run, entry, cause});
}

MoveEnd Player::perform(Action action, MarkerPosition& at, int run) {
    const Move move = real_.act(at, action);
    result_.walk.push_back(action);
    ++movesSinceLateKey_;
    const bool entered = move.kind == MoveKind::stepped || move.kind == MoveKind::leapt;
    if (entered && bets_[move.after.entry]) {
        ++result_.bets;
    }
    const int passedOver = move.kind == MoveKind::leapt ? (at.entry + move.after.entry) / 2 : 0;
    // What the move showed matters only where the route still goes.
    const bool learnt = learn(at, move);
    beliefStale_ = beliefStale_ || learnt;
    const bool news = learnt && routeStillUses({move.shown, move.fellInto, at.entry,
                                                move.after.entry, passedOver});
    if (move.kind == MoveKind::arrived) {
        result_.finished = true;
        return MoveEnd::ended;
    }
    if (move.kind == MoveKind::fell) {
        endRun(run, move.fellInto, bets_[move.fellInto] ? DeathCause::bet : DeathCause::surprise);
        return MoveEnd::ended;
    }
    at = move.after;
    if (!reach_.canArriveFrom(at)) {
        // Nothing it can do brings it to the goal now: the run ends in the first pit it finds.
        endRun(run, at.entry, DeathCause::shutIn);
        return MoveEnd::ended;
    }
    return news ? MoveEnd::news : MoveEnd::goesOn;
}

void Player::follow(const Route& route) {
    lastUse_.assign(mazeCellCount + 1, -1);
    int at = planStart_.entry;
    for (std::size_t k = 0; k < route.steps.size(); ++k) {
        const int to = route.steps[k].move.after.entry;
        if (route.steps[k].move.kind == MoveKind::leapt) {
            lastUse_[(at + to) / 2] = static_cast<int>(k);
        }
        lastUse_[to] = static_cast<int>(k);
        at = to;
    }
}

bool Player::routeStillUses(std::initializer_list<int> entries) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](int entry) { return entry > 0 && lastUse_[entry] >= currentStep_; });
}

void Player::playRun(int run) {
    MarkerPosition at;
    movesSinceLateKey_ = lateKeyReach;
    int moves = 0;
    std::optional<Route> route;
    bool offTheWay = false;  // no news, but the marker is not where the route has it
    std::size_t next = 0;
    while (moves < moveLimit) {
        std::optional<Route> back;
        if (offTheWay && !beliefStale_) {
            back = wayBack(at, *route, next);
        }
        if (back) {
            route = std::move(back);
            planStart_ = at;
        } else {
            route = plan(at);
        }
        if (!route) {
            endRun(run, at.entry, DeathCause::shutIn);
            return;
        }
        offTheWay = false;
        follow(*route);
        for (next = 0; next < route->steps.size(); ++next) {
            currentStep_ = static_cast<int>(next);
            const RouteStep& step = route->steps[next];
            const int late = latenessOf(step.action, at);
            bool news = false;
            if (late > 0) {
                ++result_.lateKeys;
                movesSinceLateKey_ = 0;
            }
            for (int k = 0; k < late; ++k) {
                const MoveEnd end = perform(Action::wait, at, run);
                if (end == MoveEnd::ended) {
                    return;
                }
                news = news || end == MoveEnd::news;
            }
            const Move expected = real_.act(at, step.action);
            const MoveEnd end = perform(step.action, at, run);
            if (end == MoveEnd::ended) {
                return;
            }
            moves += late + 1;
            if (news || end == MoveEnd::news) {
                break;
            }
            if (expected.kind != step.move.kind || at.entry != step.move.after.entry ||
                at.step != step.move.after.step) {
                offTheWay = true;
                ++next;
                break;
            }
        }
    }
    endRun(run, at.entry, DeathCause::shutIn);
}

PlayerResult Player::play(int runs) {
    const bool onTime = timing_.lateTurn == 0 && timing_.lateJump == 0;
    for (int run = 1; run <= runs && !result_.finished; ++run) {
        const auto knownBefore = std::count(known_.begin(), known_.end(), true);
        result_.runs = run;
        playRun(run);
        if (onTime && std::count(known_.begin(), known_.end(), true) == knownBefore) {
            break;  // it learnt nothing: the next run would go the same way
        }
    }
    return result_;
}

}  // namespace

PlayerResult playByEye(const MazeGrid& loaded, int runs) {
    return Player(loaded, PlayerTiming{}, false).play(runs);
}

PlayerResult playWithTiming(const MazeGrid& loaded, const PlayerTiming& timing, bool informed,
                            int runs) {
    return Player(loaded, timing, informed).play(runs);
}

std::string describeDeath(const PlayerDeath& death) {
    const char* how = ": fell at";
    switch (death.cause) {
        case DeathCause::surprise:
            break;
        case DeathCause::lateKey:
            how = ": fell after a late key at";
            break;
        case DeathCause::bet:
            how = ": fell on a bet at";
            break;
        case DeathCause::shutIn:
            how = ": shut in at";
            break;
    }
    return "run " + std::to_string(death.run) + how + " row " +
           std::to_string(rowOfEntry(death.entry)) + ", column " +
           std::to_string(columnOfEntry(death.entry));
}

}  // namespace orvanel::maze
