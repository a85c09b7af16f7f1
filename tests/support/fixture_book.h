// A small maze book for scenarios: a few mazes drawn by hand, encoded into a "tome" in a folder
// of its own, with a dossier beside it.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "common/dossier.h"
#include "game/maze_grid.h"

namespace orvanel::test {

// A maze of walls only, to carve corridors into.
MazeGrid walledMaze();
// Writes symbols (as drawn_board.h reads them) from row, column to the right.
void carveRow(MazeGrid& grid, int row, int column, const std::string& symbols);
// Fills a column from one row to another with one symbol.
void carveColumn(MazeGrid& grid, int column, int fromRow, int toRow, char symbol);

// Corridors from the start down column 2 to row 24 and along row 24 to column 79, above the goal.
MazeGrid cornerRouteMaze();

// A start corridor that ends in a pit at row 5: three trail cells before the fall.
MazeGrid shortFallMaze();

// A folder removed with everything in it when the fixture ends.
class ScenarioFolder {
  public:
    ScenarioFolder();
    ~ScenarioFolder();
    ScenarioFolder(const ScenarioFolder&) = delete;
    ScenarioFolder& operator=(const ScenarioFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // "tome" holding these mazes at their record runs; every other record is zero.
    void writeBook(const std::map<int, MazeGrid>& mazes) const;
    void writeDossier(const Dossier& dossier) const;
    // The dossier as the game left it.
    Dossier readDossier() const;
    std::string fileBytes(const std::string& name) const;

  private:
    std::filesystem::path path_;
};

}  // namespace orvanel::test
