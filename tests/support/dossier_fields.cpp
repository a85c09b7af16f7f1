// Prints the options of the dossier in a folder by name, one "name value" line each, read
// through the programs' own reader: the scripts that watch both programs ask what the dossier
// says, not how its first line is spelt. Ends with status 1 when the dossier cannot be read
// whole (not there yet, or being replaced).
#include <cstdio>
#include <exception>
#include <string>

#include "common/dossier.h"
#include "console/file_table.h"
#include "console/sim/sim_machine.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: dossier_fields FOLDER\n", stderr);
        return 2;
    }
    orvanel::Dossier dossier;
    try {
        orvanel::sim::SimMachine machine;
        orvanel::FileTable files(machine, argv[1]);
        orvanel::transferDossier(files, dossier, orvanel::dossierRead);
    } catch (const std::exception&) {
        return 1;
    }
    std::printf("returnRequest %d\nplayerCount %d\n", dossier.returnRequest, dossier.playerCount);
    for (int player = 1; player <= orvanel::maxPlayers; ++player) {
        std::printf("markerSpeed%d %d\n", player, dossier.markerSpeed(player));
    }
    std::printf("scoringMethod %d\nmazeNumber %d\nfullSound %s\n", dossier.scoringMethod,
                dossier.mazeNumber, dossier.fullSound.c_str());
    return 0;
}
