// The in-game menu between runs: change mazes, change all game options, or stop playing.
#pragma once

namespace orvanel {

struct Console;
struct Dossier;

enum class GameMenuChoice {
    mazeChosen,        // a new maze is in the dossier and "Hold tight!" is on the screen
    returnToLauncher,  // returnRequest holds 1 (change the options) or 2 (stop playing)
};

// Asks until the players choose; Esc in the maze choice brings the menu back.
GameMenuChoice showGameMenu(Console& console, Dossier& dossier);

// Writes the dossier, leaves the hand-over marks and starts the launcher "`Orvanel". A missing
// launcher raises error 53 before anything closes.
[[noreturn]] void returnToLauncher(Console& console, Dossier& dossier);

}  // namespace orvanel
