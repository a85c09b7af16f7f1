// The files the maze tool reads and writes: the sources data/mazes/mazeNNN.txt and the book.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/maze_grid.h"

namespace orvanel::maze {

std::filesystem::path sourcePath(const std::filesystem::path& folder, int maze);

std::string readTextFile(const std::filesystem::path& path);
std::vector<std::uint8_t> readBinaryFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);

struct LoadedBook {
    std::vector<MazeGrid> mazes;  // as the game loads them, maze n at n - 1
    std::vector<std::string> problems;
};

// The mazes of a source folder or of a book file, checked against the book's requirements.
LoadedBook loadSources(const std::filesystem::path& folder);
LoadedBook loadBook(const std::filesystem::path& bookOrFolder);

}  // namespace orvanel::maze
