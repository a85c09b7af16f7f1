// A score that beats the third best of its level: the star screen, its rank among the three best,
// and the player's initials "for the Maze Archives".
#pragma once

#include <string>

#include "common/dossier.h"

namespace orvanel {

struct Console;

// Moves the entries the new score passes down one rank and returns the rank it takes. Ties go
// below the existing score; the old third place is dropped.
int rankNewScore(Dossier& dossier, int level, double points);

// The initials as the archives keep them: blank initials become a blank and code 2, and the
// letters a to z become capitals.
std::string archivedInitials(const std::string& typed);

// Celebrates, ranks and stores the score with the initials typed; leaves the screen as hidden
// cells in colour 7.
void enterHighScore(Console& console, Dossier& dossier, double points);

}  // namespace orvanel
