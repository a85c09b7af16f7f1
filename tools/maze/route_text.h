// A route as lines a player or a bot can follow: "wait N" lets N automatic steps happen, an arrow
// name ("up", "left", "right", "down") is that key pressed right after the marker's last move.
#pragma once

#include <string>

#include "tools/maze/maze_solver.h"

namespace orvanel::maze {

std::string routeText(const Route& route);

}  // namespace orvanel::maze
