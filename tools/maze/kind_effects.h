// What each special kind does in a maze: the maze is played again with that kind's cells made
// what they look like (a hidden passage a pit, the others plain floor), and a kind whose cells
// change neither the par route, nor the sighted player's walk or deaths, nor what a missed turn
// of the par route costs, does nothing there.
#pragma once

#include <vector>

#include "game/maze_grid.h"
#include "tools/maze/maze_solver.h"
#include "tools/maze/sighted_player.h"

namespace orvanel::maze {

struct KindEffect {
    CellValue kind = cell::HiddenWall;
    int cells = 0;
    bool changesRoute = false;  // the par route or the player's walk
    // The player's deaths, or whether it finishes; looked at only where the par route is the
    // same without the kind.
    bool changesDeaths = false;
    // Crumbling floors only: the falls of a marker whose key for a turn of the par route came
    // too late.
    bool changesMissedTurns = false;

    bool idle() const { return !changesRoute && !changesDeaths && !changesMissedTurns; }
};

// The fewest-presses route, which is the par route.
Route parRoute(const MarkerModel& model);

// The kinds the maze holds, in the order hidden passage, crumbling floor, closing passage,
// hidden wall.
std::vector<KindEffect> kindEffects(const MazeGrid& grid, const Route& par,
                                    const PlayerResult& player);

const char* kindName(CellValue kind);

}  // namespace orvanel::maze
