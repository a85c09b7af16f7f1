// The sub-commands of orvanel-maze, callable from tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orvanel::maze {

// Returns the exit status: 0 done, 1 the book or a maze is refused, 2 a wrong command line.
int runMazeCommand(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& errors);

}  // namespace orvanel::maze
