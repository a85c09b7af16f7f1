/*
 * Drives runMazeCommand in-process, with string streams in place of the console, and checks status
 * and text for help, bad usage, a refused build and a solved maze. Status 0 means success, 1 a
 * maze that breaks the rules and 2 bad usage. The build test damages a temporary copy of the
 * sources, so the originals stay as they are.
 */
#include "tools/maze/maze_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "game/maze_code.h"
#include "tools/maze/maze_files.h"
#include "tools/maze/maze_source.h"

namespace orvanel::maze {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string errors;
};

Outcome run(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream errors;
    const int status = runMazeCommand(arguments, out, errors);
    return {status, out.str(), errors.str()};
}

TEST(MazeCommand, ExplainsItselfAndRefusesWhatItDoesNotKnow) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("build SOURCES TOME"), std::string::npos);
    EXPECT_EQ(run({}).status, 2);
    const Outcome unknown = run({"fly"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.errors.find("no command 'fly'"), std::string::npos);
    // Maze 102 is one past the last; the error leaves runMazeCommand as an exception, so there is
    // no status to compare.
    EXPECT_THROW(run({"solve", ORVANEL_MAZE_SOURCES, "102"}), std::invalid_argument);
}

TEST(MazeCommand, BuildRefusesABrokenMazeAndWritesNoBook) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "orvanel-maze-command-test";
    // An aborted earlier run may have left files here, and copy_file throws when its target
    // exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (int maze = 1; maze <= finalMaze; ++maze) {
        std::filesystem::copy_file(sourcePath(ORVANEL_MAZE_SOURCES, maze),
                                   sourcePath(folder, maze));
    }
    std::string broken = readTextFile(sourcePath(folder, 5));
    broken[39] = ' ';  // row 1, column 40
    writeFile(sourcePath(folder, 5), broken);
    const Outcome refused = run({"build", folder.string(), (folder / "tome").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.errors.find("maze005.txt: the border is open at row 1, column 40"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "tome"));
    // A failed EXPECT does not end the test, so the folder is removed even then.
    std::filesystem::remove_all(folder);
}

TEST(MazeCommand, SolvePrintsARouteToReplay) {
    const Outcome solved = run({"solve", ORVANEL_TOME, "1"});
    EXPECT_EQ(solved.status, 0);
    EXPECT_EQ(solved.out.rfind("# maze 1: ", 0), 0u);
    std::istringstream lines(solved.out);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        // The prefix is tested first, so stoi runs only on wait lines; "wait 22" passes, "wait 0"
        // does not.
        const bool wait = line.rfind("wait ", 0) == 0 && std::stoi(line.substr(5)) > 0;
        EXPECT_TRUE(wait || line == "up" || line == "left" || line == "right" || line == "down")
            << line;
    }
}

}  // namespace
}  // namespace orvanel::maze
