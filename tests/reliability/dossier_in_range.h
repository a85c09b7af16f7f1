// The dossier's ranges, stated apart from its reader, for tests that judge a dossier from outside.
#pragma once

#include <cmath>

#include "common/dossier.h"

namespace orvanel {

inline bool scoreInRange(double score) {
    return std::isfinite(score) && score >= 0 && score == std::floor(score);
}

// returnRequest may hold any value; everything else must be a valid option.
inline bool dossierInRange(const Dossier& dossier) {
    bool inRange = dossier.playerCount >= 1 && dossier.playerCount <= maxPlayers &&
                   dossier.scoringMethod >= scoring::countPoints &&
                   dossier.scoringMethod <= scoring::keepNoScore &&
                   dossier.mazeNumber >= firstMaze && dossier.mazeNumber <= finalMaze;
    for (auto speed : dossier.markerSpeeds) {
        inRange = inRange && speed >= slowestSpeed && speed <= fastestSpeed;
    }
    for (int rank = 1; rank <= rankCount; ++rank) {
        for (int level = 1; level <= finalLevel; ++level) {
            inRange = inRange && scoreInRange(dossier.highScores(rank, level));
        }
    }
    return inRange;
}

}  // namespace orvanel
