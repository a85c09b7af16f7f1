// The dossier reader on any file: a damaged dossier is error 62; whatever it takes in, whole or
// from a damaged file, is in range and comes back the same after the program writes it out and
// the other program reads it again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/dossier.h"
#include "console/file_table.h"
#include "console/run_error.h"
#include "console/sim/sim_machine.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_folder.h"
#include "tests/reliability/dossier_in_range.h"

namespace orvanel::fuzz {
namespace {

// The doubles a record line holds exactly: every whole score of sixteen digits or fewer.
constexpr double exactlyWritten = 9007199254740992.0;  // 2 to the 53rd
constexpr double sixteenDigits = 1e-15;

bool sameScore(double written, double readBack) {
    if (written < exactlyWritten) {
        return written == readBack;
    }
    return std::fabs(written - readBack) <= sixteenDigits * written;
}

// The dossier read back after a write is the one written, scores to the sixteen digits a record
// line keeps.
bool sameDossier(const Dossier& written, const Dossier& readBack) {
    Dossier scoresAligned = readBack;
    for (int rank = 1; rank <= rankCount; ++rank) {
        for (int level = 1; level <= finalLevel; ++level) {
            if (!sameScore(written.highScores(rank, level), readBack.highScores(rank, level))) {
                return false;
            }
            scoresAligned.highScores(rank, level) = written.highScores(rank, level);
        }
    }
    return scoresAligned == written;
}

Dossier inMemoryBefore() {
    Dossier dossier;
    dossier.playerCount = 3;
    dossier.markerSpeeds = {9, 1, 4, 5, 5, 5, 5, 5};
    dossier.mazeNumber = 47;
    dossier.highScores(1, 5) = 880;
    dossier.initials(1, 5) = "ZQX";
    return dossier;
}

void readAnyDossier(std::span<const std::uint8_t> bytes) {
    const ScratchFolder& folder = fuzzFolder();
    writeInput(dossierFileName, bytes);
    sim::SimMachine machine;
    FileTable files(machine, folder.path());

    const Dossier before = inMemoryBefore();
    Dossier dossier = before;
    try {
        transferDossier(files, dossier, dossierRead);
    } catch (const RunError& error) {
        check(error.code() == errorCode::inputPastEnd, "a damaged dossier is error 62");
        files.closeAll();
    }
    check(dossierInRange(dossier), "a dossier taken in is in range");

    transferDossier(files, dossier, dossierWrite);
    Dossier readBack = before;
    transferDossier(files, readBack, dossierRead);
    check(sameDossier(dossier, readBack), "a dossier written reads back the same");
}

}  // namespace
}  // namespace orvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvanel::fuzz::readAnyDossier({data, size});
    return 0;
}
