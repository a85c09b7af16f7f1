/*
 * Reads and writes the maze tool's files, and turns a source folder or a book file into grids with
 * a list of problems. Both loaders go through readTextFile, so a file that cannot be opened
 * throws, while problems found in a maze are collected and its grid is still kept.
 */
#include "tools/maze/maze_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "game/maze_code.h"
#include "tools/maze/maze_requirements.h"
#include "tools/maze/maze_source.h"

namespace orvanel::maze {

std::filesystem::path sourcePath(const std::filesystem::path& folder, int maze) {
    char name[] = "maze000.txt";
    // The buffer fits exactly three digits, so maze must stay within 0 to 999; maze 7 gives
    // maze007.txt.
    std::snprintf(name, sizeof name, "maze%03d.txt", maze);
    return folder / name;
}

std::string readTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::uint8_t> readBinaryFile(const std::filesystem::path& path) {
    const std::string text = readTextFile(path);
    return {text.begin(), text.end()};
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out a failed open or write, which the destructor would swallow.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

LoadedBook loadSources(const std::filesystem::path& folder) {
    LoadedBook book;
    for (int maze = 1; maze <= finalMaze; ++maze) {
        const std::filesystem::path path = sourcePath(folder, maze);
        ParsedMaze parsed = parseMazeSource(readTextFile(path));
        // The requirements are checked only on a grid that parsed without problems.
        if (parsed.problems.empty()) {
            parsed.problems = mazeProblems(parsed.grid, maze);
        }
        for (const std::string& problem : parsed.problems) {
            book.problems.push_back(path.filename().string() + ": " + problem);
        }
        // Overrides come after the check, so mazeProblems judges the grid as the source gives it.
        applyMazeOverrides(maze, parsed.grid);
        book.mazes.push_back(parsed.grid);
    }
    return book;
}

LoadedBook loadBook(const std::filesystem::path& bookOrFolder) {
    if (std::filesystem::is_directory(bookOrFolder)) {
        return loadSources(bookOrFolder);
    }
    LoadedBook book;
    std::vector<BookMaze> mazes = readBook(readBinaryFile(bookOrFolder), book.problems);
    for (std::size_t i = 0; i < mazes.size(); ++i) {
        for (const std::string& problem : mazes[i].problems) {
            // Index 0 is reported as maze 1.
            book.problems.push_back("maze " + std::to_string(i + 1) + ": " + problem);
        }
        book.mazes.push_back(mazes[i].grid);
    }
    return book;
}

}  // namespace orvanel::maze
