// The results of every player's last run on the maze: points and time texts, players from 1.
#pragma once

#include <array>
#include <string>

#include "common/dossier.h"

namespace orvanel {

struct Standings {
    std::array<double, maxPlayers> playerScores{};
    std::array<std::string, maxPlayers> playerTimes{};

    double& score(int player) { return playerScores[player - 1]; }
    double score(int player) const { return playerScores[player - 1]; }
    std::string& time(int player) { return playerTimes[player - 1]; }
    const std::string& time(int player) const { return playerTimes[player - 1]; }
};

}  // namespace orvanel
