// The screen shown while the players are taken to their chosen maze.
#pragma once

namespace orvanel {

class TextScreen;

// Clears the screen and writes "Hold tight!  You are being transported to Maze" with the maze
// number, bright, at row 12, column 17 with the cursor hidden; then back to colour 7.
void showTransportMessage(TextScreen& screen, int mazeNumber);

}  // namespace orvanel
