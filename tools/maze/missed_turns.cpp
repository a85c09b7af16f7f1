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

std::optional<int> shutInByALateKey(const MazeGrid& grid, const Route& par) {
    const MarkerModel model(grid);
    GoalReach reach(model);
    MarkerPosition at;
    for (const RouteStep& step : par.steps) {
        const Move played = model.act(at, step.action);
        if (played.kind != step.move.kind) {
            break;
        }
        if (played.turned) {
            // The marker runs on, bounces and comes back by itself; the key may come at any step.
            MarkerPosition running = at;
            for (int late = 1; late <= 2 * runOnLimit; ++late) {
                const Move move = model.act(running, Action::wait);
                if (move.kind == MoveKind::fell || move.kind == MoveKind::arrived) {
                    break;
                }
                running = move.after;
                const Move key = model.act(running, step.action);
                const bool keyGoesOn = key.kind != MoveKind::fell && key.kind != MoveKind::arrived;
                if (!reach.canArriveFrom(running) ||
                    (keyGoesOn && !reach.canArriveFrom(key.after))) {
                    return at.entry;
                }
            }
        }
        at = played.after;
    }
    return std::nullopt;
}

}  // namespace orvanel::maze
