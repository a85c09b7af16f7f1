#include "common/save_on_ending.h"

#include "console/file_table.h"
#include "console/run_error.h"

namespace orvanel {

void saveOnEnding(FileTable& files, const Dossier& dossier) {
    Dossier kept = dossier;
    kept.returnRequest = request::none;
    try {
        transferDossier(files, kept, dossierWrite);
    } catch (const RunError& failure) {
        if (failure.code() == errorCode::fileAlreadyOpen) {
            return;  // a write of its own is under way, and stays as the program left it
        }
        try {
            files.closeAll();  // the failed write's temporary file goes
        } catch (const RunError&) {
        }
    }
}

}  // namespace orvanel
