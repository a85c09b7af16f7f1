// A maze drawn as a lattice of rooms ("nodes", corridor-wide squares) with one-cell walls between
// them; the layouts open the walls between neighbouring nodes.
#pragma once

#include <vector>

#include "game/maze_grid.h"
#include "tools/maze/seeded_random.h"

namespace orvanel::maze {

enum class Layout {
    winding,     // depth-first: long winding routes
    branching,   // Prim's: many short dead ends
    unbiased,    // Wilson's: every maze as likely as any other
    braided,     // winding, with dead ends joined into loops
    corridors,   // long straight corridors
    rooms,       // open rooms joined by corridors
    spiral,      // rings inside rings, in and out again
    serpentine,  // bands wound through one after another, joined at alternate ends
};

const char* layoutName(Layout layout);

class Lattice {
  public:
    // Corridors of the given width (1 or 2) over rows 2..24 and columns 2..79, less the node
    // columns kept free at the right for a design of its own.
    explicit Lattice(int corridorWidth, int columnsKeptFree = 0);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int width() const { return width_; }
    int nodeCount() const { return rows_ * columns_; }
    int node(int row, int column) const { return row * columns_ + column; }
    int rowOf(int node) const { return node / columns_; }
    int columnOf(int node) const { return node % columns_; }
    std::vector<int> neighbours(int node) const;
    // The neighbours of a node not yet seen, in the order neighbours() gives them.
    std::vector<int> unseenNeighbours(int node, const std::vector<bool>& seen) const;
    bool adjacent(int a, int b) const;

    void join(int a, int b);
    bool joined(int a, int b) const;
    int degree(int node) const;

    // The board cells of a node and of the wall between two neighbouring nodes.
    std::vector<int> nodeCells(int node) const;
    std::vector<int> wallCells(int a, int b) const;

    // Carves the open nodes and the opened walls into a grid of walls.
    void carve(MazeGrid& grid) const;
    // The nodes from one node to another over opened walls (empty: no way).
    std::vector<int> path(int from, int to) const;

    void layOut(Layout layout, SeededRandom& random);
    // Opens that many walls between neighbouring nodes not yet joined: loops in the layout.
    void addLoops(SeededRandom& random, int count);

  private:
    int edgeIndex(int a, int b) const;
    void winding(SeededRandom& random, double straightness);
    void branching(SeededRandom& random);
    void unbiased(SeededRandom& random);
    void braid(SeededRandom& random, double share);
    void rooms(SeededRandom& random);
    void spiral(SeededRandom& random);
    void serpentine(SeededRandom& random);

    int width_;
    int rows_;
    int columns_;
    std::vector<bool> openRight_;
    std::vector<bool> openDown_;
};

}  // namespace orvanel::maze
