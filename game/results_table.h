// The table of a pass over two or more players: every player's points or time on the maze, on a
// cleared screen, until the Spacebar.
#pragma once

#include "game/standings.h"

namespace orvanel {

struct Console;

namespace ResultsTable {

// Returns after the Spacebar with the screen cleared.
void show(Console& console, const Dossier& dossier, const Standings& standings);

}  // namespace ResultsTable

}  // namespace orvanel
