// The game's maze choice: the players pick any of the 101 mazes by number.
#pragma once

#include "common/dialog_box.h"

namespace orvanel {

struct Console;
struct Dossier;

enum class MazeChoice {
    backToMenu,  // Esc: the menu is drawn anew, mazeNumber unchanged
    mazeChosen,  // mazeNumber set, "Hold tight!" on screen: the maze set-up follows
};

// Asks for a maze until an entry from 1 to 101 is made or Esc is pressed; every refused entry plays
// the error tune and starts the dialog afresh. An accepted maze shows the Hall of Fame of its
// level first when that level has one.
MazeChoice chooseNewMaze(Console& console, Dossier& dossier);

}  // namespace orvanel
