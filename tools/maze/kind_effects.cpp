#include "tools/maze/kind_effects.h"

#include "game/maze_code.h"
#include "tools/maze/board_look.h"
#include "tools/maze/missed_turns.h"

namespace orvanel::maze {

namespace {

constexpr long plainPositionLimit = 200'000;

// The plain cell a special cell looks like; the border stays closed.
CellValue lookalikeOf(CellValue kind, int entry) {
    if (onBorder(entry)) {
        return cell::Wall;
    }
    return plainKindOf(lookOf(kind));
}

std::vector<Action> actionsOf(const Route& route) {
    std::vector<Action> actions;
    for (const RouteStep& step : route.steps) {
        actions.push_back(step.action);
    }
    return actions;
}

}  // namespace

Route parRoute(const MarkerModel& model) {
    return solveMaze(model, RouteCost::fewestPresses);
}

const char* kindName(CellValue kind) {
    switch (kind) {
        case cell::HiddenPassage:
            return "hidden passages";
        case cell::CrumblingFloor:
            return "crumbling floors";
        case cell::ClosingPassage:
            return "closing passages";
        default:
            return "hidden walls";
    }
}

std::vector<KindEffect> kindEffects(const MazeGrid& grid, const Route& par,
                                    const PlayerResult& player) {
    std::vector<KindEffect> effects;
    // The special kinds are those the book codes after an escape.
    for (CellValue kind : escapedCellValues) {
        MazeGrid plain = grid;
        int cells = 0;
        for (int entry = 1; entry <= mazeCellCount; ++entry) {
            if (plain.entry(entry) == kind) {
                plain.entry(entry) = lookalikeOf(kind, entry);
                ++cells;
            }
        }
        if (cells == 0) {
            continue;
        }
        // A maze whose par route takes longer than this to find is not the same maze any more.
        const Route plainPar =
            solveMaze(MarkerModel(plain), RouteCost::fewestPresses, plainPositionLimit);
        KindEffect effect;
        effect.kind = kind;
        effect.cells = cells;
        effect.changesRoute =
            plainPar.finished != par.finished || actionsOf(plainPar) != actionsOf(par);
        // Where the par route already shows the kind's job the player need not play again.
        if (!effect.changesRoute) {
            const PlayerResult plainPlayer = playByEye(plain);
            effect.changesRoute = plainPlayer.walk != player.walk;
            effect.changesDeaths = plainPlayer.finished != player.finished ||
                                   plainPlayer.deaths.size() != player.deaths.size();
        }
        if (kind == cell::CrumblingFloor && !effect.changesRoute) {
            effect.changesMissedTurns =
                fallsAfterMissedTurns(grid, par) != fallsAfterMissedTurns(plain, par);
        }
        effects.push_back(effect);
    }
    return effects;
}

}  // namespace orvanel::maze
