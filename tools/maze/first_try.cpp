/*
 * Replays the player's walk on the marker model until the first fall, the arrival or the end of
 * the walk, and notes the steps, the cells crossed and the hidden walls met.
 */
#include "tools/maze/first_try.h"

#include "tools/maze/marker_model.h"

namespace orvanel::maze {

FirstTry firstTryOf(const MazeGrid& grid, const PlayerResult& player) {
    const MarkerModel model(grid);
    FirstTry first;
    first.crossed.assign(mazeCellCount + 1, false);
    first.met.assign(mazeCellCount + 1, false);
    MarkerPosition at;
    first.crossed[at.entry] = true;
    for (Action action : player.walk) {
        const Move move = model.act(at, action);
        if (move.shown != 0 && grid.entry(move.shown) == cell::HiddenWall &&
            !first.met[move.shown]) {
            first.met[move.shown] = true;
            ++first.hiddenWallsMet;
        }
        if (move.kind == MoveKind::nothing) {
            continue;
        }
        ++first.steps;
        // The last step is counted, but the cell where the marker falls or arrives is not marked
        // as crossed here.
        if (move.kind == MoveKind::fell || move.kind == MoveKind::arrived) {
            break;
        }
        // The cell leapt over lies midway: from 100 to 102 it is 101, from 100 to 260 it is 180.
        if (move.kind == MoveKind::leapt) {
            first.crossed[(at.entry + move.after.entry) / 2] = true;
        }
        first.crossed[move.after.entry] = true;
        at = move.after;
    }
    return first;
}

}  // namespace orvanel::maze
