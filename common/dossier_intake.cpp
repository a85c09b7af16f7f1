#include "common/dossier_intake.h"

#include "common/disk_error_recovery.h"
#include "console/run_error.h"

namespace orvanel {

namespace {

// A missing file holds nothing to keep, a damaged one was read to its end, and a name that is no
// disk file cannot be saved over: the program goes on with what memory holds.
bool leavesTheFileUnread(int code) {
    return isDisketteError(code) && code != errorCode::fileNotFound &&
           code != errorCode::inputPastEnd && code != errorCode::badFileName;
}

}  // namespace

void DossierIntake::takeIn(FileTable& files, Dossier& dossier) {
    brokenOff_ = false;
    try {
        transferDossier(files, dossier, dossierRead);
    } catch (const RunError& failure) {
        brokenOff_ = leavesTheFileUnread(failure.code());
        throw;
    }
}

}  // namespace orvanel
