// The Hall of Fame: the three best point scores, with their initials, of the current maze's level.
#pragma once

namespace orvanel {

struct Console;
struct Dossier;

// Whether the Hall of Fame of that maze's level is worth showing: points are counted and the
// level's rank-1 score is above 0.
bool hasHallOfFame(const Dossier& dossier, int mazeNumber);

// Shows the Hall of Fame of the level of the dossier's current maze and returns when the Spacebar
// has been pressed (a blank typed ahead counts). The screen is left as drawn.
void showHallOfFame(Console& console, const Dossier& dossier);

}  // namespace orvanel
