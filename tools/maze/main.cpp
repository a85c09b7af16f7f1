// orvanel-maze: builds, checks, solves, measures, shows and generates the mazes of the book.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/maze/maze_command.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        return orvanel::maze::runMazeCommand(arguments, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "orvanel-maze: " << error.what() << "\n";
        return 1;
    }
}
