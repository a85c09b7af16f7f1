#include "common/dossier.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "console/file_table.h"
#include "console/run_error.h"

namespace orvanel {

namespace {
constexpr int dossierFileNumber = 2;

// The dossier's items as the file gives them; a number outside its range marks the dossier as
// damaged.
struct DossierReader {
    FileTable& files;
    bool inRange = true;

    // A text holding a double quote would not read back as one item once written.
    std::string readText() {
        std::string text = files.readText(dossierFileNumber);
        if (text.find('"') != std::string::npos) {
            inRange = false;
        }
        return text;
    }

    // A whole number from low to high.
    std::int16_t readWhole(int low, int high) {
        const double value = files.readNumber(dossierFileNumber);
        if (!(value >= low && value <= high && value == std::floor(value))) {
            inRange = false;
            return 0;
        }
        return static_cast<std::int16_t>(value);
    }

    // Scores are whole and never negative.
    double readScore() {
        const double value = files.readNumber(dossierFileNumber);
        if (!(std::isfinite(value) && value >= 0 && value == std::floor(value))) {
            inRange = false;
            return 0;
        }
        return value + 0.0;  // a negative zero reads as 0
    }
};

// Line 1: the request, the options and the current maze.
bool readFirstLine(FileTable& files, Dossier& dossier) {
    DossierReader items{files};
    dossier.returnRequest = items.readWhole(std::numeric_limits<std::int16_t>::min(),
                                            std::numeric_limits<std::int16_t>::max());
    dossier.playerCount = items.readWhole(1, maxPlayers);
    for (std::int16_t& speed : dossier.markerSpeeds) {
        speed = items.readWhole(slowestSpeed, fastestSpeed);
    }
    dossier.scoringMethod = items.readWhole(scoring::countPoints, scoring::keepNoScore);
    dossier.mazeNumber = items.readWhole(firstMaze, finalMaze);
    dossier.fullSound = items.readText();
    return items.inRange;
}

// Lines 2 to 67: the scores, then the initials, rank by rank, level by level within each rank.
bool readTables(FileTable& files, Dossier& dossier) {
    DossierReader items{files};
    for (int rank = 1; rank <= rankCount; ++rank) {
        for (int level = 1; level <= finalLevel; ++level) {
            dossier.highScores(rank, level) = items.readScore();
        }
    }
    for (int rank = 1; rank <= rankCount; ++rank) {
        for (int level = 1; level <= finalLevel; ++level) {
            dossier.initials(rank, level) = items.readText();
        }
    }
    return items.inRange;
}

void raiseDamaged() {
    throw RunError(errorCode::inputPastEnd);
}

void readDossier(FileTable& files, Dossier& dossier) {
    files.openForReading(dossierFileNumber, dossierFileName);
    Dossier scratch = dossier;
    if (!readFirstLine(files, scratch)) {
        files.close(dossierFileNumber);
        raiseDamaged();
    }
    // From here on the request is kept whatever becomes of the rest, so the launcher still
    // follows what the game asked of it.
    bool tablesInRange = false;
    try {
        tablesInRange = readTables(files, scratch);
        files.close(dossierFileNumber);
    } catch (const RunError&) {
        dossier.returnRequest = scratch.returnRequest;
        throw;
    }
    if (!tablesInRange) {
        dossier.returnRequest = scratch.returnRequest;
        raiseDamaged();
    }
    dossier = scratch;
}

void writeDossier(FileTable& files, const Dossier& dossier) {
    files.openForWriting(dossierFileNumber, dossierFileName, Replacement::atomic);
    const auto& speeds = dossier.markerSpeeds;
    files.writeRecordLine(dossierFileNumber,
                          {dossier.returnRequest, dossier.playerCount, speeds[0], speeds[1],
                           speeds[2], speeds[3], speeds[4], speeds[5], speeds[6], speeds[7],
                           dossier.scoringMethod, dossier.mazeNumber, dossier.fullSound});
    for (int rank = 1; rank <= rankCount; ++rank) {
        for (int level = 1; level <= finalLevel; ++level) {
            files.writeRecordLine(dossierFileNumber, {dossier.highScores(rank, level)});
        }
    }
    for (int rank = 1; rank <= rankCount; ++rank) {
        for (int level = 1; level <= finalLevel; ++level) {
            files.writeRecordLine(dossierFileNumber, {dossier.initials(rank, level)});
        }
    }
    files.close(dossierFileNumber);
}
}  // namespace

void transferDossier(FileTable& files, Dossier& dossier, std::string_view dossierMode) {
    if (dossierMode == dossierRead) {
        readDossier(files, dossier);
    } else {
        writeDossier(files, dossier);
    }
}

}  // namespace orvanel
