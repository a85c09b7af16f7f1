// A dossier by its fields, for the tests that do not test the file's own form: the bytes it
// gives are what the programs' own writer makes of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/dossier.h"

namespace orvanel::test {

// The dossier that ships with the game, as the build makes it: never the play folder's, which
// holds whatever a developer's own games left there.
std::filesystem::path shippedDossierPath();

class DossierBuilder {
  public:
    // The programs' defaults: no request, one player, every speed 5, points, maze 1, full
    // sound, the tables empty.
    DossierBuilder() = default;
    explicit DossierBuilder(Dossier start) : dossier_(std::move(start)) {}
    // The shipped dossier, read through the programs' own reader.
    static DossierBuilder shipped();

    DossierBuilder& returnRequest(std::int16_t request);
    DossierBuilder& playerCount(int count);
    // The speeds of players 1, 2, ... in turn; the other players keep theirs.
    DossierBuilder& markerSpeeds(std::initializer_list<int> speeds);
    DossierBuilder& scoringMethod(std::int16_t method);
    DossierBuilder& mazeNumber(int maze);
    DossierBuilder& fullSound(bool wanted);
    DossierBuilder& highScore(int rank, int level, double score, std::string initials = "");

    const Dossier& dossier() const { return dossier_; }
    // The file the programs write of it, byte for byte.
    std::string bytes() const;
    // Its lines without their line ends, and without the end-of-file byte.
    std::vector<std::string> lines() const;
    std::string firstLine() const;

  private:
    Dossier dossier_;
};

// The lines of a dossier file as DossierBuilder::lines gives them.
std::vector<std::string> dossierLinesOf(const std::string& bytes);

}  // namespace orvanel::test
