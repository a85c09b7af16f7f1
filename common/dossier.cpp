#include "common/dossier.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/file_table.h"
#include "console/run_error.h"
#include "console/text_file.h"

namespace orvanel {

namespace {
constexpr int dossierFileNumber = 2;

// Line 1 holds thirteen items; every later line one: 33 scores, then 33 initials.
constexpr int firstTableLine = 2;
constexpr int tableLines = rankCount * finalLevel;
constexpr int firstInitialsLine = firstTableLine + tableLines;
constexpr int dossierLines = firstInitialsLine + tableLines - 1;
enum class Place { insideLine, lastOfLine };

// The file line (from 0) that each line of the dossier (from 1) is read from, or none where the
// file lacks it. A file of all its lines is read line for line. One that is short is placed by the
// shapes of its lines: line 1 is missing if the first line holds a single item, the scores end
// where the first line of one quoted item begins, and the lines still missing are the last
// initials. So a missing line never moves the items of another section into the wrong places;
// within its own section, which line is gone cannot be told, and the lines after it move up one.
using LinePlaces = std::array<std::optional<long>, dossierLines + 1>;

LinePlaces placeLines(const std::vector<LineShape>& shapes) {
    LinePlaces places;
    const auto count = static_cast<long>(shapes.size());
    if (count >= dossierLines) {
        for (int line = 1; line <= dossierLines; ++line) {
            places[line] = line - 1;
        }
        return places;
    }
    long next = 0;
    if (count > 0 && shapes[0].severalItems) {
        places[1] = next++;
    }
    long initialsBegin = next;
    while (initialsBegin < count &&
           !(shapes[initialsBegin].quoted && !shapes[initialsBegin].severalItems)) {
        ++initialsBegin;
    }
    for (int line = firstTableLine; line < firstInitialsLine && next < initialsBegin; ++line) {
        places[line] = next++;
    }
    next = initialsBegin;
    for (int line = firstInitialsLine; line <= dossierLines && next < count; ++line) {
        places[line] = next++;
    }
    return places;
}

// The dossier's items as the file gives them. An item counts only when it ends where the record
// form says (at a comma inside line 1, at its line end otherwise) and its value is in range; any
// other marks the dossier as damaged and leaves the value where it was (the default). An item
// that does not end in place loses the rest of its line, and any line it ran into, but every
// later item is still read from its own line, never shifted.
struct DossierReader {
    FileTable& files;
    LinePlaces places;
    bool damaged = false;
    long typedLineEnds = 0;  // inside quoted items that ended in place (a line feed in initials)

    long linesPassed() { return files.lineEndsTaken(dossierFileNumber) - typedLineEnds; }

    // Passes over lines that have no place, up to the file line given.
    void passTo(long fileLine) {
        while (linesPassed() < fileLine) {
            const long before = files.lineEndsTaken(dossierFileNumber);
            files.skipLine(dossierFileNumber);
            if (files.lineEndsTaken(dossierFileNumber) == before) {
                return;  // the file ended
            }
        }
    }

    // Reads one item of the line with read(), which gives the value and whether it is in range.
    template <typename Value, typename Read>
    void item(Value& field, int line, Place place, Read read) {
        const std::optional<long> fileLine = places[line];
        if (!fileLine) {
            damaged = true;  // the file lacks the line
            return;
        }
        passTo(*fileLine);
        if (linesPassed() != *fileLine) {
            damaged = true;  // the line went with an item before it
            return;
        }
        const long lineEndsBefore = files.lineEndsTaken(dossierFileNumber);
        auto [value, inRange] = read();
        const ItemEnd end = files.lastItemEnd(dossierFileNumber);
        const bool lineOver = end == ItemEnd::lineEnd || end == ItemEnd::fileEnd;
        if (place == Place::lastOfLine ? lineOver : end == ItemEnd::comma) {
            typedLineEnds += files.lineEndsTaken(dossierFileNumber) - lineEndsBefore -
                             (end == ItemEnd::lineEnd ? 1 : 0);
            if (inRange) {
                field = std::move(value);
            } else {
                damaged = true;
            }
            return;
        }
        damaged = true;
        if (!lineOver) {
            files.skipLine(dossierFileNumber);
        }
    }

    // A text holding a double quote would not read back as one item once written.
    void readText(std::string& field, int line) {
        item(field, line, Place::lastOfLine, [this] {
            std::string text = files.readText(dossierFileNumber);
            const bool inRange = text.find('"') == std::string::npos;
            return std::pair{std::move(text), inRange};
        });
    }

    // A whole number from low to high, on line 1.
    void readWhole(std::int16_t& field, int low, int high) {
        item(field, 1, Place::insideLine, [this, low, high] {
            const double value = files.readNumber(dossierFileNumber);
            const bool inRange = value >= low && value <= high && value == std::floor(value);
            return std::pair{static_cast<std::int16_t>(inRange ? value : 0), inRange};
        });
    }

    // Scores are whole and never negative.
    void readScore(double& field, int line) {
        item(field, line, Place::lastOfLine, [this] {
            const double value = files.readNumber(dossierFileNumber);
            const bool inRange = std::isfinite(value) && value >= 0 && value == std::floor(value);
            return std::pair{value + 0.0, inRange};  // a negative zero reads as 0
        });
    }
};

// Line 1: the request, the options and the current maze.
void readFirstLine(DossierReader& items, Dossier& dossier) {
    items.readWhole(dossier.returnRequest, std::numeric_limits<std::int16_t>::min(),
                    std::numeric_limits<std::int16_t>::max());
    items.readWhole(dossier.playerCount, 1, maxPlayers);
    for (std::int16_t& speed : dossier.markerSpeeds) {
        items.readWhole(speed, slowestSpeed, fastestSpeed);
    }
    items.readWhole(dossier.scoringMethod, scoring::countPoints, scoring::keepNoScore);
    items.readWhole(dossier.mazeNumber, firstMaze, finalMaze);
    items.readText(dossier.fullSound, 1);
}

// Lines 2 to 67: the scores, then the initials, rank by rank, level by level within each rank.
void readTables(DossierReader& items, Dossier& dossier) {
    int line = firstTableLine;
    for (int rank = 1; rank <= rankCount; ++rank) {
        for (int level = 1; level <= finalLevel; ++level) {
            items.readScore(dossier.highScores(rank, level), line++);
        }
    }
    for (int rank = 1; rank <= rankCount; ++rank) {
        for (int level = 1; level <= finalLevel; ++level) {
            items.readText(dossier.initials(rank, level), line++);
        }
    }
}

void readDossier(FileTable& files, Dossier& dossier) {
    files.openForReading(dossierFileNumber, dossierFileName);
    // Every item read whole and in range is kept; the defaults stand for the others.
    Dossier kept;
    DossierReader items{files, {}};
    try {
        items.places = placeLines(files.lineShapesAhead(dossierFileNumber, dossierLines));
    } catch (const RunError&) {
        files.close(dossierFileNumber);
        throw;
    }
    try {
        readFirstLine(items, kept);
        readTables(items, kept);
    } catch (const RunError&) {
        // The file ended early (error 62), or the disk failed: what was read stands.
        dossier = kept;
        files.close(dossierFileNumber);
        throw;
    }
    files.close(dossierFileNumber);
    dossier = kept;
    if (items.damaged) {
        throw RunError(errorCode::inputPastEnd);
    }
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
        try {
            writeDossier(files, dossier);
        } catch (const RunError& failure) {
            throw failure.inSave();
        }
    }
}

}  // namespace orvanel
