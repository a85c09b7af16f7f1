// The launcher's screens: each one runs, then names the screen the launcher goes on with.
#pragma once

namespace orvanel {

enum class LauncherScreen {
    startUp,      // the dossier read, then the introduction or the resume path
    dialogFrame,  // the full frame animation; every error recovery carries on here
    dispatch,     // the first dialog, chosen by returnRequest
    changePlayers,
    playerCount,
    changeSpeed,
    sameSpeed,
    speedPerPlayer,
    speedForAll,
    changeScoring,
    scoringChoice,
    sound,
    mazeStep,
    chooseMaze,
    menu,
    goodBye,
};

}  // namespace orvanel
