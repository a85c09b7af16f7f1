// A small maze book for scenarios: a few mazes drawn by hand, encoded into a "tome" in a folder
// of its own, with a dossier beside it.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "common/dossier.h"
#include "game/maze_grid.h"
#include "tests/support/scratch_folder.h"

namespace orvanel::test {

// A maze of walls only, to carve corridors into.
MazeGrid walledMaze();
// Writes symbols of the maze alphabet (tests/support/maze_alphabet.h) from row, column on.
void carveRow(MazeGrid& grid, int row, int column, const std::string& symbols);
// Fills a column from one row to another with one symbol.
void carveColumn(MazeGrid& grid, int column, int fromRow, int toRow, char symbol);

// Corridors from the start down column 2 to row 24 and along row 24 to column 79, above the goal.
MazeGrid cornerRouteMaze();

// A start corridor that ends in a pit at row 5: three trail cells before the fall.
MazeGrid shortFallMaze();

// A scratch folder for a scenario's data files.
class ScenarioFolder : public ScratchFolder {
  public:
    // "tome" holding these mazes at their record runs; every other record is zero.
    void writeBook(const std::map<int, MazeGrid>& mazes) const;
    void writeDossier(const Dossier& dossier) const;
    // The dossier as the game left it.
    Dossier readDossier() const;
};

}  // namespace orvanel::test
