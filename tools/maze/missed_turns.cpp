#include "tools/maze/missed_turns.h"

#include <algorithm>

namespace orvanel::maze {

namespace {

// A missed turn that runs on further than this before it turns back costs time, not the run.
constexpr int runOnLimit = 12;

}  // namespace

std::vector<MissedTurn> missedTurns(const MarkerModel& model, const Route& par) {
    std::vector<MissedTurn> missed;
    // The route is played again on this model: its positions keep their own changed cells.
    MarkerPosition at;
    for (std::size_t k = 0; k < par.steps.size(); ++k) {
        const Move played = model.act(at, par.steps[k].action);
        if (played.kind != par.steps[k].move.kind) {
            break;
        }
        if (played.turned) {
            MissedTurn turn;
            turn.at = at.entry;
            MarkerPosition running = at;
            for (int moves = 0; moves < runOnLimit; ++moves) {
                const Move move = model.act(running, Action::wait);
                if (move.kind == MoveKind::bounced) {
                    const Move back = model.act(move.after, Action::wait);
                    turn.bounce = move.after.entry;
                    turn.falls = back.kind == MoveKind::fell;
                    turn.comeBackOnto = turn.falls ? back.fellInto : back.after.entry;
                    if (turn.falls || back.kind == MoveKind::stepped) {
                        missed.push_back(turn);
                    }
                    break;
                }
                if (move.kind != MoveKind::stepped) {
                    break;
                }
                turn.ranOver.push_back(move.after.entry);
                running = move.after;
            }
        }
        at = played.after;
    }
    return missed;
}

int fallsAfterMissedTurns(const MazeGrid& grid, const Route& par) {
    const std::vector<MissedTurn> missed = missedTurns(MarkerModel(grid), par);
    return static_cast<int>(
        std::count_if(missed.begin(), missed.end(), [](const MissedTurn& m) { return m.falls; }));
}

std::optional<MissedTurn> unsavableMissedTurn(const MazeGrid& grid, const Route& par) {
    for (const MissedTurn& missed : missedTurns(MarkerModel(grid), par)) {
        if (!missed.falls || grid.entry(missed.comeBackOnto) != cell::CrumblingFloor) {
            continue;
        }
        const int back = missed.comeBackOnto - missed.bounce;
        const CellValue landing = grid.entry(missed.comeBackOnto + back);
        const bool jumpable = isOpen(landing) && landing != cell::CrumblingFloor;
        if (grid.entry(missed.bounce - back) == cell::HiddenWall ||
            (missed.bounce != missed.at && !jumpable)) {
            return missed;
        }
    }
    return std::nullopt;
}

namespace {

// The marker runs on by itself from a position, bounces where its way ends and comes back; the
// first position on that way from which no way to the goal is left. With a key, that key pressed
// at each of those positions counts too.
std::optional<MarkerPosition> shutInOnTheRunOn(const MarkerModel& model, GoalReach& reach,
                                               MarkerPosition running, std::optional<Action> key) {
    for (int moves = 1; moves <= 2 * runOnLimit; ++moves) {
        const Move move = model.act(running, Action::wait);
        if (move.kind == MoveKind::fell || move.kind == MoveKind::arrived) {
            return std::nullopt;
        }
        running = move.after;
        if (!reach.canArriveFrom(running)) {
            return running;
        }
        if (key) {
            const Move pressed = model.act(running, *key);
            const bool goesOn = pressed.kind != MoveKind::fell && pressed.kind != MoveKind::arrived;
            if (goesOn && !reach.canArriveFrom(pressed.after)) {
                return pressed.after;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> shutInByALateKey(const MazeGrid& grid, const Route& par) {
    const MarkerModel model(grid);
    GoalReach reach(model);
    MarkerPosition at;
    for (const RouteStep& step : par.steps) {
        const Move played = model.act(at, step.action);
        if (played.kind != step.move.kind) {
            break;
        }
        // The key may come at any step of the run on, the bounce and the way back.
        if (played.turned && shutInOnTheRunOn(model, reach, at, step.action)) {
            return at.entry;
        }
        at = played.after;
    }
    return std::nullopt;
}

std::optional<int> shutInByATurnBack(const MazeGrid& grid, const Route& par) {
    const MarkerModel model(grid);
    GoalReach reach(model);
    MarkerPosition at;
    for (const RouteStep& step : par.steps) {
        for (Action turn : {Action::up, Action::left, Action::right, Action::down}) {
            if (turn == step.action || stepOf(turn) == at.step) {
                continue;
            }
            const Move wrong = model.act(at, turn);
            if (wrong.kind != MoveKind::stepped) {
                continue;
            }
            if (!reach.canArriveFrom(wrong.after) ||
                shutInOnTheRunOn(model, reach, wrong.after, std::nullopt)) {
                return at.entry;
            }
        }
        const Move played = model.act(at, step.action);
        if (played.kind != step.move.kind) {
            break;
        }
        at = played.after;
    }
    return std::nullopt;
}

}  // namespace orvanel::maze
