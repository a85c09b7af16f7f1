// The mazes and their levels: mazes 1 to 100 fill levels 1 to 10 in tens, and maze 101 is level 11
// alone.
#pragma once

namespace orvanel {

inline constexpr int firstMaze = 1;
inline constexpr int lastMaze = 101;
inline constexpr int mazesPerLevel = 10;
inline constexpr int levelCount = 11;
inline constexpr int finaleLevel = 11;

constexpr int levelOf(int mazeNumber) {
    return (mazeNumber - 1) / mazesPerLevel + 1;
}

}  // namespace orvanel
