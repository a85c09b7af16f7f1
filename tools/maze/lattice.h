// A maze drawn as a lattice of rooms ("nodes", corridor-wide squares) with one-cell walls between
// them; the layouts open the walls between neighbouring nodes.
#pragma once

#include <vector>

#include "game/maze_grid.h"
#include "tools/maze/seeded_random.h"

namespace orvanel::maze {

enum class Layout {
    winding,          // depth-first: long winding routes
    branching,        // Prim's: many short dead ends
    unbiased,         // Wilson's: every maze as likely as any other
    braided,          // winding, with dead ends joined into loops
    looped,           // braided, its loops only beside the way through, never a short cut along it
    corridors,        // long straight corridors
    rooms,            // open rooms joined by corridors
    spiral,           // rings inside rings, in and out again
    serpentine,       // bands wound through one after another, joined at alternate ends
    ringChain,        // ring systems side by side, the way through each one's centre in turn
    ringsInMaze,      // a ring system set into a winding maze, the true way through its centre
    spokedRings,      // rings two nodes apart, joined by spokes of which only some lead through
    jumpRun,          // one straight run across the lattice to the goal, the rest wound beside it
    singleFork,       // two long ways from the start, only one of them to the goal
    braidedBranches,  // many short dead ends, some of them joined into loops
    narrowRings,      // rings inside rings over the whole lattice, doors far along each ring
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

    // The node the way through ends at: the last one unless set before the layout.
    int goal() const { return goal_ < 0 ? nodeCount() - 1 : goal_; }
    void setGoal(int node) { goal_ = node; }

    void layOut(Layout layout, SeededRandom& random);
    // Opens that many walls between neighbouring nodes not yet joined: loops in the layout.
    void addLoops(SeededRandom& random, int count);

  private:
    // A block of nodes, its corners included.
    struct Block {
        int top;
        int left;
        int bottom;
        int right;
    };
    // How a ring system is drawn: a ring at every `spacing` depth (spokes between them when 2),
    // each door inward at least `reach` of the way along its arm's doors sorted by distance from
    // where the arm was entered (0: anywhere), and loop doors beside the doors of the true way.
    // Between rings two apart, that share of the nodes is a spoke hung from one ring, a dead
    // end; the rest is solid ground, so that the rings show.
    struct RingShape {
        int spacing;
        double reach;
        int loopDoors;
        double deadSpokeShare = 1;
    };
    // The nodes of a ring system's outer ring on the way in and on the way out.
    struct OuterArms {
        std::vector<int> wayIn;
        std::vector<int> wayOut;
    };

    int edgeIndex(int a, int b) const;
    // The nodes of a ring, clockwise from its top left corner.
    std::vector<int> ringNodes(int top, int left, int bottom, int right) const;
    // The nodes reached from a node over opened walls.
    std::vector<bool> reachedFrom(int from) const;
    // How many rings lie outside a node in the block (-1: not in the block).
    int depthIn(const Block& block, int node) const;
    // Grows a depth-first tree from the start over the nodes not yet seen.
    void wind(int start, std::vector<bool>& seen, double straightness, SeededRandom& random);
    OuterArms ringSystem(const Block& block, const RingShape& shape, int entry, int exit,
                         SeededRandom& random);
    void winding(SeededRandom& random, double straightness);
    void branching(SeededRandom& random);
    void unbiased(SeededRandom& random);
    void braid(SeededRandom& random, double share, int reach);
    void rooms(SeededRandom& random);
    void spiral(SeededRandom& random);
    void serpentine(SeededRandom& random);
    void ringChain(SeededRandom& random);
    void ringsInMaze(SeededRandom& random);
    void spokedRings(SeededRandom& random);
    void narrowRings(SeededRandom& random);
    void jumpRun(SeededRandom& random);
    void singleFork(SeededRandom& random);
    // Winds the nodes not yet seen that the given node reaches without passing those kept out.
    void windFrom(int start, std::vector<bool>& seen, const std::vector<bool>& keptOut,
                  SeededRandom& random);

    int width_;
    int rows_;
    int columns_;
    std::vector<bool> openRight_;
    std::vector<bool> openDown_;
    int goal_ = -1;
};

}  // namespace orvanel::maze
