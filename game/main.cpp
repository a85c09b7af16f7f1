/*
 * Starts the game on the terminal, passing along the file names of the dossier and the maze book.
 */
#include "common/dossier.h"
#include "console/terminal/run_on_terminal.h"
#include "game/game.h"
#include "game/maze_book.h"

int main() {
    return orvanel::terminal::runOnTerminal(
        [](orvanel::Machine& m) { orvanel::Game(m).run(); },
        {std::string(orvanel::dossierFileName), std::string(orvanel::mazeBookFileName)});
}
