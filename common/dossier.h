// The dossier: the options, the current maze, the request from the game to the launcher and the
// high-score tables, the one record that passes between the two programs through the file
// "dossier".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/maze_level.h"

namespace orvanel {

class FileTable;

inline constexpr int maxPlayers = 8;
inline constexpr int rankCount = 3;
inline constexpr int slowestSpeed = 1;
inline constexpr int fastestSpeed = 9;

// What the game asks of the launcher when it starts it.
namespace request {
inline constexpr std::int16_t none = 0;
inline constexpr std::int16_t changeOptions = 1;
inline constexpr std::int16_t stopPlaying = 2;
}  // namespace request

namespace scoring {
inline constexpr std::int16_t countPoints = 1;
inline constexpr std::int16_t timeRuns = 2;
inline constexpr std::int16_t keepNoScore = 3;
}  // namespace scoring

inline constexpr std::string_view fullSoundWanted = "y";

// One entry for each rank (1 to 3) of each level (1 to 11), indexed from 1 as the screens count.
template <typename Entry>
class RankTable {
  public:
    Entry& operator()(int rank, int level) { return entries_[rank - 1][level - 1]; }
    const Entry& operator()(int rank, int level) const { return entries_[rank - 1][level - 1]; }
    friend bool operator==(const RankTable&, const RankTable&) = default;

  private:
    std::array<std::array<Entry, finalLevel>, rankCount> entries_{};
};

struct Dossier {
    std::int16_t returnRequest = request::none;
    std::int16_t playerCount = 1;
    std::array<std::int16_t, maxPlayers> markerSpeeds = {5, 5, 5, 5, 5, 5, 5, 5};
    std::int16_t scoringMethod = scoring::countPoints;
    std::int16_t mazeNumber = firstMaze;
    std::string fullSound{fullSoundWanted};
    RankTable<double> highScores;  // 0: no score yet
    RankTable<std::string> initials;

    // Players count from 1.
    std::int16_t& markerSpeed(int player) { return markerSpeeds[player - 1]; }
    std::int16_t markerSpeed(int player) const { return markerSpeeds[player - 1]; }

    friend bool operator==(const Dossier&, const Dossier&) = default;
};

// "r" reads the file into the dossier; any other value writes the dossier to the file.
inline constexpr std::string_view dossierRead = "r";
inline constexpr std::string_view dossierWrite = "w";
inline constexpr std::string_view dossierFileName = "dossier";

// Moves the dossier between memory and the file "dossier". Failures raise RunError for the
// program's disk error recovery. A read keeps every item that ends where the record form says
// and is in range; a damaged dossier (an item missing, out of range or not ending in place) is
// error 62, with the defaults where its items could not be taken. A file that cannot be opened
// leaves memory as it was. A write replaces the file whole or leaves the old one as it was.
void transferDossier(FileTable& files, Dossier& dossier, std::string_view dossierMode);

}  // namespace orvanel
