// What a missed turn costs. The marker runs on from a turn of the par route as if the key came
// too late, turns back where the way ends, and comes back over the cell it has just left. A
// crumbling floor there has fallen in: the player must turn or jump at once, or the run ends.
#pragma once

#include <optional>
#include <vector>

#include "game/maze_grid.h"
#include "tools/maze/maze_solver.h"

namespace orvanel::maze {

struct MissedTurn {
    int at = 0;                // where the marker stood for the turn's key, which came too late
    int bounce = 0;            // where the marker turns back
    int comeBackOnto = 0;      // the cell it enters again next, or falls into
    bool falls = false;        // with nothing pressed after the bounce
    std::vector<int> ranOver;  // the cells it ran on over before the bounce, in order
};

// The missed turns of the par route that end in a bounce within a few steps.
std::vector<MissedTurn> missedTurns(const MarkerModel& model, const Route& par);

int fallsAfterMissedTurns(const MazeGrid& grid, const Route& par);

// A missed turn that comes back onto a fallen floor and cannot be saved at once: it turned back
// off a hidden wall, which came as a surprise, or it ran on past a junction and no push can jump
// the floor to open ground. None where every such turn can be saved.
std::optional<MissedTurn> unsavableMissedTurn(const MazeGrid& grid, const Route& par);

// A turn of the par route whose key, coming one or more steps late, leaves the marker no way to
// the goal: where it then stands, or on its way back after the bounce that follows. The cell where
// the key was due; none where every late key can still be mended.
std::optional<int> shutInByALateKey(const MazeGrid& grid, const Route& par);

// A cell of the par route where a turn into any other open way, the bounce where that way ends
// and the way back the marker then runs by itself leave it no way to the goal. None where every
// such turn can still be mended.
std::optional<int> shutInByATurnBack(const MazeGrid& grid, const Route& par);

}  // namespace orvanel::maze
