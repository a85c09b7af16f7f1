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
            MarkerPosition running = at;
            for (int moves = 0; moves < runOnLimit; ++moves) {
                const Move move = model.act(running, Action::wait);
                if (move.kind == MoveKind::bounced) {
                    const Move back = model.act(move.after, Action::wait);
                    if (back.kind == MoveKind::fell) {
                        missed.push_back({k, at.entry, move.after.entry, back.fellInto, true});
                    } else if (back.kind == MoveKind::stepped) {
                        missed.push_back({k, at.entry, move.after.entry, back.after.entry, false});
                    }
                    break;
                }
                if (move.kind != MoveKind::stepped) {
                    break;
                }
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

}  // namespace orvanel::maze
