// The result message of one run, in a small framed window at the bottom left of the maze; the
// cells under it are put back exactly afterwards.
#pragma once

#include "game/run_outcome.h"
#include "game/standings.h"

namespace orvanel {

struct Console;

namespace ResultBox {

void show(Console& console, const Dossier& dossier, const Standings& standings, int player,
          RunOutcome outcome);

}  // namespace ResultBox

}  // namespace orvanel
