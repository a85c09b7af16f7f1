// The dossier kept when the program is ended from outside (its terminal closed, or a kill).
#pragma once

#include "common/dossier.h"

namespace orvanel {

class FileTable;

// Writes the dossier as leaving through the menu does, but with no request for the launcher,
// so that the next start is a fresh one. A write that fails leaves the old dossier whole and
// says nothing: there is no screen left to say it on.
void saveOnEnding(FileTable& files, const Dossier& dossier);

}  // namespace orvanel
