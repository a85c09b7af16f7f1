// The mazes and their levels: mazes 1 to 100 fill levels 1 to 10 in tens, and maze 101 is level 11
// alone.
#pragma once

namespace orvanel {

inline constexpr int firstMaze = 1;
inline constexpr int finalMaze = 101;  // Maze 101, and so the number of mazes
inline constexpr int mazesPerLevel = 10;
inline constexpr int finalLevel = 11;  // Maze 101's level, and so the number of levels

constexpr int levelOf(int mazeNumber) {
    return (mazeNumber - 1) / mazesPerLevel + 1;
}

}  // namespace orvanel
