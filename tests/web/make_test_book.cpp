// Writes the maze book of the browser tests: maze 1 a short corridor ending in a pit (a run
// ends there by itself), maze 2 the corner route, maze 3 an open field; every other maze empty.
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/support/fixture_book.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_web_test_book TOME\n";
        return 2;
    }
    namespace fs = std::filesystem;
    orvanel::test::ScenarioFolder folder;
    orvanel::MazeGrid openField = orvanel::test::walledMaze();
    for (int row = 2; row <= 24; ++row) {
        orvanel::test::carveRow(openField, row, 2, std::string(78, ' '));
    }
    folder.writeBook({{1, orvanel::test::shortFallMaze()},
                      {2, orvanel::test::cornerRouteMaze()},
                      {3, openField}});
    fs::path target = argv[1];
    fs::create_directories(target.parent_path());
    fs::copy_file(folder.path() / "tome", target, fs::copy_options::overwrite_existing);
    return 0;
}
