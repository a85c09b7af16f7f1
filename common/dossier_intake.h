// Takes the dossier in at a program's start, and remembers a read that the disk broke off.
#pragma once

#include "common/dossier.h"

namespace orvanel {

class FileTable;

class DossierIntake {
  public:
    // Reads the dossier into memory; raises what the read raised.
    void takeIn(FileTable& files, Dossier& dossier);
    // Whether the last read was broken off by the disk (a diskette error other than a missing
    // file, a damaged one, or a name that is no disk file): memory then does not hold what the
    // file holds, and the program reads again before anything could save over the file.
    bool brokenOff() const { return brokenOff_; }

  private:
    bool brokenOff_ = false;
};

}  // namespace orvanel
