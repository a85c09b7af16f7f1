#include "tools/maze/lattice.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <queue>

namespace orvanel::maze {

namespace {

constexpr int firstRow = 2;
constexpr int firstColumn = 2;
constexpr int innerRows = mazeRows - 2;
constexpr int innerColumns = mazeColumns - 2;
// Braided and looped layouts: how straight their winding runs, the share of dead ends joined
// into loops, and how far along the way through a looped layout's loops may reach, in nodes.
constexpr double braidedStraightness = 0.2;
constexpr double braidedShare = 0.35;
constexpr int loopReach = 6;
// The node columns of the ring system set into a winding maze: on the screen, a cell is about
// half as wide as it is high, so that the system looks about square.
constexpr int ringsInMazeBreadth = 18;
// The share of the ground between spoked rings hung from them as spokes that lead nowhere.
constexpr double spokedDeadSpokeShare = 0.15;
// Mazes wound beside a way laid first run a little straighter than a winding layout.
constexpr double besideWayStraightness = 0.3;
// Branching layouts braided: the share of their many dead ends joined into loops.
constexpr double braidedBranchesShare = 0.5;

template <typename T>
void shuffle(std::vector<T>& items, SeededRandom& random) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
        std::swap(items[i], items[random.below(i + 1)]);
    }
}

}  // namespace

const char* layoutName(Layout layout) {
    switch (layout) {
        case Layout::winding:
            return "winding";
        case Layout::branching:
            return "branching";
        case Layout::unbiased:
            return "unbiased";
        case Layout::braided:
            return "braided";
        case Layout::looped:
            return "looped";
        case Layout::corridors:
            return "corridors";
        case Layout::rooms:
            return "rooms";
        case Layout::spiral:
            return "spiral";
        case Layout::serpentine:
            return "serpentine";
        case Layout::ringChain:
            return "ring chain";
        case Layout::ringsInMaze:
            return "rings in a maze";
        case Layout::spokedRings:
            return "spoked rings";
        case Layout::jumpRun:
            return "jump run";
        case Layout::singleFork:
            return "single fork";
        case Layout::braidedBranches:
            return "braided branches";
        case Layout::narrowRings:
            return "narrow rings";
    }
    return "winding";
}

Lattice::Lattice(int corridorWidth, int columnsKeptFree)
    : width_(corridorWidth),
      rows_((innerRows + 1) / (corridorWidth + 1)),
      columns_((innerColumns + 1) / (corridorWidth + 1) - columnsKeptFree),
      openRight_(rows_ * columns_, false),
      openDown_(rows_ * columns_, false) {}

std::vector<int> Lattice::neighbours(int n) const {
    std::vector<int> result;
    const int r = rowOf(n);
    const int c = columnOf(n);
    if (r > 0) {
        result.push_back(n - columns_);
    }
    if (c > 0) {
        result.push_back(n - 1);
    }
    if (c + 1 < columns_) {
        result.push_back(n + 1);
    }
    if (r + 1 < rows_) {
        result.push_back(n + columns_);
    }
    return result;
}

std::vector<int> Lattice::unseenNeighbours(int n, const std::vector<bool>& seen) const {
    std::vector<int> fresh;
    for (int m : neighbours(n)) {
        if (!seen[m]) {
            fresh.push_back(m);
        }
    }
    return fresh;
}

bool Lattice::adjacent(int a, int b) const {
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    return (high - low == 1 && rowOf(low) == rowOf(high)) || high - low == columns_;
}

int Lattice::edgeIndex(int a, int b) const {
    return std::min(a, b);
}

void Lattice::join(int a, int b) {
    if (std::max(a, b) - std::min(a, b) == 1) {
        openRight_[edgeIndex(a, b)] = true;
    } else {
        openDown_[edgeIndex(a, b)] = true;
    }
}

bool Lattice::joined(int a, int b) const {
    if (!adjacent(a, b)) {
        return false;
    }
    return std::max(a, b) - std::min(a, b) == 1 ? openRight_[edgeIndex(a, b)]
                                                : openDown_[edgeIndex(a, b)];
}

int Lattice::degree(int n) const {
    int count = 0;
    for (int m : neighbours(n)) {
        count += joined(n, m) ? 1 : 0;
    }
    return count;
}

std::vector<int> Lattice::nodeCells(int n) const {
    std::vector<int> cells;
    const int top = firstRow + rowOf(n) * (width_ + 1);
    const int left = firstColumn + columnOf(n) * (width_ + 1);
    for (int r = 0; r < width_; ++r) {
        for (int c = 0; c < width_; ++c) {
            cells.push_back(cellEntry(top + r, left + c));
        }
    }
    return cells;
}

std::vector<int> Lattice::wallCells(int a, int b) const {
    const int low = std::min(a, b);
    const int top = firstRow + rowOf(low) * (width_ + 1);
    const int left = firstColumn + columnOf(low) * (width_ + 1);
    std::vector<int> cells;
    for (int i = 0; i < width_; ++i) {
        cells.push_back(std::max(a, b) - low == 1 ? cellEntry(top + i, left + width_)
                                                  : cellEntry(top + width_, left + i));
    }
    return cells;
}

void Lattice::carve(MazeGrid& grid) const {
    for (int n = 0; n < nodeCount(); ++n) {
        // A node no wall was opened to stays solid: the ground between rings, say.
        if (degree(n) == 0) {
            continue;
        }
        for (int entry : nodeCells(n)) {
            grid.entry(entry) = cell::Passage;
        }
        for (int m : neighbours(n)) {
            if (m > n && joined(n, m)) {
                for (int entry : wallCells(n, m)) {
                    grid.entry(entry) = cell::Passage;
                }
            }
        }
    }
}

std::vector<int> Lattice::ringNodes(int top, int left, int bottom, int right) const {
    std::vector<int> nodes;
    for (int c = left; c <= right; ++c) {
        nodes.push_back(node(top, c));
    }
    for (int r = top + 1; r <= bottom; ++r) {
        nodes.push_back(node(r, right));
    }
    for (int c = right - 1; c >= left; --c) {
        nodes.push_back(node(bottom, c));
    }
    for (int r = bottom - 1; r > top; --r) {
        nodes.push_back(node(r, left));
    }
    return nodes;
}

std::vector<bool> Lattice::reachedFrom(int from) const {
    std::vector<bool> reached(nodeCount(), false);
    std::vector<int> stack = {from};
    reached[from] = true;
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        for (int m : neighbours(n)) {
            if (!reached[m] && joined(n, m)) {
                reached[m] = true;
                stack.push_back(m);
            }
        }
    }
    return reached;
}

int Lattice::depthIn(const Block& block, int n) const {
    const int r = rowOf(n);
    const int c = columnOf(n);
    if (r < block.top || r > block.bottom || c < block.left || c > block.right) {
        return -1;
    }
    return std::min({r - block.top, c - block.left, block.bottom - r, block.right - c});
}

std::vector<int> Lattice::path(int from, int to) const {
    std::vector<int> previous(nodeCount(), -1);
    std::queue<int> queue;
    queue.push(from);
    previous[from] = from;
    while (!queue.empty()) {
        const int n = queue.front();
        queue.pop();
        for (int m : neighbours(n)) {
            if (previous[m] < 0 && joined(n, m)) {
                previous[m] = n;
                queue.push(m);
            }
        }
    }
    if (previous[to] < 0) {
        return {};
    }
    std::vector<int> nodes = {to};
    while (nodes.back() != from) {
        nodes.push_back(previous[nodes.back()]);
    }
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

void Lattice::wind(int start, std::vector<bool>& seen, double straightness, SeededRandom& random) {
    std::vector<int> stack = {start};
    seen[start] = true;
    int lastStep = 0;
    while (!stack.empty()) {
        const int n = stack.back();
        std::vector<int> fresh = unseenNeighbours(n, seen);
        if (fresh.empty()) {
            stack.pop_back();
            continue;
        }
        int next = fresh[random.below(static_cast<int>(fresh.size()))];
        const auto ahead = std::find(fresh.begin(), fresh.end(), n + lastStep);
        if (lastStep != 0 && ahead != fresh.end() && random.chance(straightness)) {
            next = *ahead;
        }
        lastStep = next - n;
        join(n, next);
        seen[next] = true;
        stack.push_back(next);
    }
}

void Lattice::windFrom(int start, std::vector<bool>& seen, const std::vector<bool>& keptOut,
                       SeededRandom& random) {
    std::vector<bool> closed(nodeCount(), false);
    for (int n = 0; n < nodeCount(); ++n) {
        closed[n] = seen[n] || keptOut[n];
    }
    closed[start] = false;
    wind(start, closed, besideWayStraightness, random);
    for (int n = 0; n < nodeCount(); ++n) {
        seen[n] = seen[n] || (closed[n] && !keptOut[n]);
    }
}

void Lattice::winding(SeededRandom& random, double straightness) {
    std::vector<bool> seen(nodeCount(), false);
    wind(0, seen, straightness, random);
}

void Lattice::branching(SeededRandom& random) {
    std::vector<bool> seen(nodeCount(), false);
    std::vector<std::pair<int, int>> frontier;
    auto visit = [&](int n) {
        seen[n] = true;
        for (int m : neighbours(n)) {
            if (!seen[m]) {
                frontier.push_back({n, m});
            }
        }
    };
    visit(0);
    while (!frontier.empty()) {
        const int pick = random.below(static_cast<int>(frontier.size()));
        const auto [from, to] = frontier[pick];
        frontier[pick] = frontier.back();
        frontier.pop_back();
        if (!seen[to]) {
            join(from, to);
            visit(to);
        }
    }
}

void Lattice::unbiased(SeededRandom& random) {
    std::vector<bool> inTree(nodeCount(), false);
    std::vector<int> nextOf(nodeCount(), -1);
    inTree[0] = true;
    for (int start = 0; start < nodeCount(); ++start) {
        if (inTree[start]) {
            continue;
        }
        for (int n = start; !inTree[n];) {
            const std::vector<int> around = neighbours(n);
            nextOf[n] = around[random.below(static_cast<int>(around.size()))];
            n = nextOf[n];
        }
        for (int n = start; !inTree[n]; n = nextOf[n]) {
            join(n, nextOf[n]);
            inTree[n] = true;
        }
    }
}

// Dead ends joined into loops: a dead end is joined only to a branch that leaves the way from the
// first node to the last at most that many nodes along from where its own branch leaves it.
void Lattice::braid(SeededRandom& random, double share, int reach) {
    const std::vector<int> way = path(0, nodeCount() - 1);
    // For each node, the place on the way where its branch leaves it.
    std::vector<int> leaves(nodeCount(), -1);
    std::queue<int> queue;
    for (std::size_t k = 0; k < way.size(); ++k) {
        leaves[way[k]] = static_cast<int>(k);
        queue.push(way[k]);
    }
    while (!queue.empty()) {
        const int n = queue.front();
        queue.pop();
        for (int m : neighbours(n)) {
            if (leaves[m] < 0 && joined(n, m)) {
                leaves[m] = leaves[n];
                queue.push(m);
            }
        }
    }
    for (int n = 0; n < nodeCount(); ++n) {
        if (degree(n) != 1 || !random.chance(share)) {
            continue;
        }
        std::vector<int> closed;
        for (int m : neighbours(n)) {
            if (!joined(n, m) && std::abs(leaves[m] - leaves[n]) <= reach) {
                closed.push_back(m);
            }
        }
        if (!closed.empty()) {
            join(n, closed[random.below(static_cast<int>(closed.size()))]);
        }
    }
}

// Open rooms, then corridors grown depth first around them: a room, once reached, leads on from
// any of its nodes.
void Lattice::rooms(SeededRandom& random) {
    std::vector<int> roomOf(nodeCount(), -1);
    std::vector<std::vector<int>> roomNodes;
    const int wanted = 3 + random.below(4);
    for (int attempt = 0; attempt < 200 && static_cast<int>(roomNodes.size()) < wanted; ++attempt) {
        const int height = 2 + random.below(std::max(1, rows_ / 3));
        const int breadth = 3 + random.below(std::max(1, columns_ / 5));
        const int top = random.below(std::max(1, rows_ - height));
        const int left = random.below(std::max(1, columns_ - breadth));
        bool free = true;
        for (int r = std::max(0, top - 1); r <= std::min(rows_ - 1, top + height) && free; ++r) {
            for (int c = std::max(0, left - 1); c <= std::min(columns_ - 1, left + breadth) && free;
                 ++c) {
                const int n = node(r, c);
                free = roomOf[n] < 0 && n != 0 && n != nodeCount() - 1;
            }
        }
        if (!free) {
            continue;
        }
        std::vector<int> nodes;
        for (int r = top; r < top + height; ++r) {
            for (int c = left; c < left + breadth; ++c) {
                roomOf[node(r, c)] = static_cast<int>(roomNodes.size());
                nodes.push_back(node(r, c));
                if (c + 1 < left + breadth) {
                    join(node(r, c), node(r, c + 1));
                }
                if (r + 1 < top + height) {
                    join(node(r, c), node(r + 1, c));
                }
            }
        }
        roomNodes.push_back(nodes);
    }
    std::vector<bool> seen(nodeCount(), false);
    std::vector<int> stack = {0};
    seen[0] = true;
    while (!stack.empty()) {
        const int n = stack.back();
        std::vector<int> fresh = unseenNeighbours(n, seen);
        if (fresh.empty()) {
            stack.pop_back();
            continue;
        }
        const int next = fresh[random.below(static_cast<int>(fresh.size()))];
        join(n, next);
        if (roomOf[next] < 0) {
            seen[next] = true;
            stack.push_back(next);
            continue;
        }
        std::vector<int> room = roomNodes[roomOf[next]];
        shuffle(room, random);
        for (int r : room) {
            seen[r] = true;
            stack.push_back(r);
        }
    }
}

void Lattice::spiral(SeededRandom& random) {
    const int ringCount = std::min(rows_, columns_) / 2;
    auto ring = [&](int k) { return ringNodes(k, k, rows_ - 1 - k, columns_ - 1 - k); };
    // Each ring but the innermost is cut twice, into the way in (arm 0, holding the start on the
    // outer ring) and the way out (arm 1, holding the goal); the innermost ring is cut once.
    std::vector<int> arm(nodeCount(), 0);
    for (int k = 0; k < ringCount; ++k) {
        const std::vector<int> nodes = ring(k);
        const int size = static_cast<int>(nodes.size());
        int cutA = random.below(size);
        int cutB = -1;
        if (k == 0) {
            const int goalAt = columns_ - 1 + rows_ - 1;
            cutA = random.below(goalAt);
            cutB = goalAt + random.below(size - goalAt);
        } else if (k + 1 < ringCount) {
            cutB = (cutA + size / 4 + random.below(std::max(1, size / 2))) % size;
            if (cutB < cutA) {
                std::swap(cutA, cutB);
            }
        }
        for (int i = 0; i < size; ++i) {
            if (i != cutA && i != cutB) {
                join(nodes[i], nodes[(i + 1) % size]);
            }
            arm[nodes[i]] = cutB >= 0 && i > cutA && i <= cutB ? 1 : 0;
        }
    }
    // Radial doors: the way in leads to the next ring's way in, the way out from its way out.
    for (int k = 0; k + 1 < ringCount; ++k) {
        const bool innerIsLast = k + 1 == ringCount - 1;
        for (int which = 0; which < 2; ++which) {
            std::vector<std::pair<int, int>> doors;
            for (int n : ring(k)) {
                for (int m : neighbours(n)) {
                    const bool inward = std::min({rowOf(m), columnOf(m), rows_ - 1 - rowOf(m),
                                                  columns_ - 1 - columnOf(m)}) == k + 1;
                    if (inward && arm[n] == which && (innerIsLast || arm[m] == which)) {
                        doors.push_back({n, m});
                    }
                }
            }
            if (!doors.empty()) {
                const auto [n, m] = doors[random.below(static_cast<int>(doors.size()))];
                join(n, m);
            }
        }
    }
}

// Bands two nodes high, each wound through depth first, the first joined to the second at the
// right, the second to the third at the left, and so on. The first band opens the maze with a
// straight run along its top, the rest of it solid, for a run of jumps right from the start.
void Lattice::serpentine(SeededRandom& random) {
    constexpr int bandRows = 2;
    std::vector<bool> seen(nodeCount(), false);
    for (int c = 0; c + 1 < columns_; ++c) {
        join(node(0, c), node(0, c + 1));
    }
    join(node(0, columns_ - 1), node(1, columns_ - 1));
    for (int c = 0; c < columns_; ++c) {
        seen[node(0, c)] = true;
        seen[node(1, c)] = true;
    }
    for (int top = bandRows; top < rows_; top += bandRows) {
        const int bottom = std::min(rows_, top + bandRows);
        const int band = top / bandRows;
        const int entryColumn = band % 2 == 1 ? columns_ - 1 : 0;
        std::vector<int> stack = {node(top, entryColumn)};
        seen[stack.back()] = true;
        join(node(top - 1, entryColumn), stack.back());
        while (!stack.empty()) {
            std::vector<int> next = unseenNeighbours(stack.back(), seen);
            std::erase_if(next, [&](int m) { return rowOf(m) < top || rowOf(m) >= bottom; });
            if (next.empty()) {
                stack.pop_back();
                continue;
            }
            const int chosen = next[random.below(static_cast<int>(next.size()))];
            join(stack.back(), chosen);
            seen[chosen] = true;
            stack.push_back(chosen);
        }
    }
}

// Rings cut like the spiral's into a way in and a way out, the outer one between the entry and the
// exit; each way's doors lead from ring to ring, and both meet on the innermost ring.
Lattice::OuterArms Lattice::ringSystem(const Block& block, const RingShape& shape, int entry,
                                       int exit, SeededRandom& random) {
    const int deepest = std::min(block.bottom - block.top, block.right - block.left) / 2;
    std::vector<std::vector<int>> rings;
    for (int depth = 0; depth <= deepest; depth += shape.spacing) {
        rings.push_back(ringNodes(block.top + depth, block.left + depth, block.bottom - depth,
                                  block.right - depth));
    }
    const int ringCount = static_cast<int>(rings.size());
    // Ring k's arcs are 2k (after its first cut) and 2k + 1; `along` counts the steps from an
    // arc's first node.
    std::vector<int> arcOf(nodeCount(), -1);
    std::vector<int> along(nodeCount(), 0);
    auto wayOf = [&](int k, int kind) {
        if (k == 0) {
            return arcOf[kind == 0 ? entry : exit];
        }
        return k + 1 < ringCount ? 2 * k + kind : 2 * k;
    };
    // A door: a ring's node, the spoke past it (itself when rings are adjacent), the next ring's.
    struct Door {
        int outer;
        int spoke;
        int inner;
    };
    auto doorsFrom = [&](int n) {
        std::vector<Door> doors;
        for (int spoke : neighbours(n)) {
            const int inner = shape.spacing == 1 ? spoke : 2 * spoke - n;
            if (depthIn(block, spoke) == depthIn(block, n) + 1 && inner >= 0 &&
                inner < nodeCount() && (inner == spoke || adjacent(spoke, inner)) &&
                depthIn(block, inner) == depthIn(block, n) + shape.spacing) {
                doors.push_back({n, spoke, inner});
            }
        }
        return doors;
    };
    // The doors from ring k's way of that kind into ring k + 1's.
    auto wayDoors = [&](int k, int kind) {
        std::vector<Door> doors;
        for (int n : rings[k]) {
            for (const Door& door : doorsFrom(n)) {
                if (arcOf[n] == wayOf(k, kind) && arcOf[door.inner] == wayOf(k + 1, kind)) {
                    doors.push_back(door);
                }
            }
        }
        return doors;
    };
    // Cuts are drawn again until both ways lead on from the ring outside and both arcs have a
    // door inward.
    constexpr int cutTries = 50;
    for (int k = 0; k < ringCount; ++k) {
        const std::vector<int>& nodes = rings[k];
        const int size = static_cast<int>(nodes.size());
        std::vector<int> cuts;
        for (int tries = 0; tries < cutTries; ++tries) {
            cuts = {random.below(size)};
            if (k == 0) {
                const int in =
                    static_cast<int>(std::find(nodes.begin(), nodes.end(), entry) - nodes.begin());
                const int out =
                    static_cast<int>(std::find(nodes.begin(), nodes.end(), exit) - nodes.begin());
                const int inToOut = (out - in + size) % size;
                cuts = {(in + random.below(inToOut)) % size,
                        (out + random.below(size - inToOut)) % size};
            } else if (k + 1 < ringCount) {
                cuts.push_back((cuts[0] + size / 4 + random.below(std::max(1, size / 2))) % size);
            }
            int arc = 0;
            int offset = 0;
            std::array<bool, 2> facesInward = {k + 1 == ringCount, k + 1 == ringCount};
            for (int j = 1; j <= size; ++j) {
                const int i = (cuts[0] + j) % size;
                arcOf[nodes[i]] = 2 * k + arc;
                along[nodes[i]] = offset++;
                facesInward[arc] = facesInward[arc] || !doorsFrom(nodes[i]).empty();
                if (std::find(cuts.begin(), cuts.end(), i) != cuts.end()) {
                    arc = 1;
                    offset = 0;
                }
            }
            const bool ledInto =
                k == 0 || (!wayDoors(k - 1, 0).empty() && !wayDoors(k - 1, 1).empty());
            if (ledInto && facesInward[0] && facesInward[1]) {
                break;
            }
        }
        for (int i = 0; i < size; ++i) {
            if (std::find(cuts.begin(), cuts.end(), i) == cuts.end()) {
                join(nodes[i], nodes[(i + 1) % size]);
            }
        }
    }
    // Between rings two apart, a node is a spoke hung from the ring outside or inside it.
    constexpr double inwardSpokeShare = 0.5;
    for (int r = block.top; r <= block.bottom && shape.spacing > 1; ++r) {
        for (int c = block.left; c <= block.right; ++c) {
            const int n = node(r, c);
            const int depth = depthIn(block, n);
            if (arcOf[n] >= 0 || !random.chance(shape.deadSpokeShare)) {
                continue;
            }
            std::vector<int> outward;
            std::vector<int> inward;
            for (int m : neighbours(n)) {
                if (depthIn(block, m) == depth - 1) {
                    outward.push_back(m);
                } else if (depthIn(block, m) == depth + 1 && arcOf[m] >= 0) {
                    inward.push_back(m);
                }
            }
            join(n, !inward.empty() && random.chance(inwardSpokeShare) ? inward.front()
                                                                       : outward.front());
        }
    }
    auto open = [&](const Door& door) {
        join(door.outer, door.spoke);
        if (door.spoke != door.inner) {
            join(door.spoke, door.inner);
        }
    };
    for (int kind = 0; kind < 2; ++kind) {
        int from = kind == 0 ? entry : exit;
        for (int k = 0; k + 1 < ringCount; ++k) {
            std::vector<Door> doors = wayDoors(k, kind);
            if (doors.empty()) {
                break;
            }
            std::stable_sort(doors.begin(), doors.end(), [&](const Door& a, const Door& b) {
                return std::abs(along[a.outer] - along[from]) <
                       std::abs(along[b.outer] - along[from]);
            });
            const int count = static_cast<int>(doors.size());
            const int least = static_cast<int>(shape.reach * (count - 1));
            const int chosen = least + random.below(count - least);
            open(doors[chosen]);
            from = doors[chosen].inner;
            for (int loop = 0; loop < shape.loopDoors && count > 1; ++loop) {
                open(doors[(chosen + 1 + random.below(count - 1)) % count]);
            }
        }
    }
    // An arc that its way found no door into is joined to a ring beside it.
    for (std::vector<bool> reached = reachedFrom(entry);; reached = reachedFrom(entry)) {
        std::vector<Door> doors;
        for (const std::vector<int>& nodes : rings) {
            for (int n : nodes) {
                for (const Door& door : doorsFrom(n)) {
                    if (reached[n] != reached[door.inner]) {
                        doors.push_back(door);
                    }
                }
            }
        }
        if (doors.empty()) {
            break;
        }
        open(doors[random.below(static_cast<int>(doors.size()))]);
    }
    OuterArms arms;
    for (int n : rings[0]) {
        (arcOf[n] == wayOf(0, 0) ? arms.wayIn : arms.wayOut).push_back(n);
    }
    return arms;
}

// Ring systems side by side, each left by a door on its right into the next one's way in.
void Lattice::ringChain(SeededRandom& random) {
    // Rings of adjacent nodes, each door well along its arm, a loop door beside each.
    constexpr RingShape shape = {1, 0.5, 1};
    constexpr int systems = 3;
    constexpr int sideDoors = 1;
    int entry = 0;
    OuterArms previous;
    for (int i = 0; i < systems; ++i) {
        const int left = columns_ * i / systems;
        const int right = columns_ * (i + 1) / systems - 1;
        const int exit = i + 1 == systems ? nodeCount() - 1 : node(random.below(rows_), right);
        const OuterArms arms = ringSystem({0, left, rows_ - 1, right}, shape, entry, exit, random);
        if (i > 0) {
            join(entry - 1, entry);
            // More doors from the way out of the system before to this one's way in.
            std::vector<int> sideRows;
            for (int r = 0; r < rows_; ++r) {
                if (node(r, left) != entry &&
                    std::ranges::find(previous.wayOut, node(r, left - 1)) !=
                        previous.wayOut.end() &&
                    std::ranges::find(arms.wayIn, node(r, left)) != arms.wayIn.end()) {
                    sideRows.push_back(r);
                }
            }
            shuffle(sideRows, random);
            for (int d = 0; d < std::min(sideDoors, static_cast<int>(sideRows.size())); ++d) {
                join(node(sideRows[d], left - 1), node(sideRows[d], left));
            }
        }
        previous = arms;
        entry = exit + 1;
    }
}

// A ring system the height of the lattice and about as broad as it is high on the screen, a
// winding maze grown from the start on its left and one grown from the goal on its right, each
// joined to it by one door.
void Lattice::ringsInMaze(SeededRandom& random) {
    constexpr RingShape shape = {1, 0.5, 1};
    constexpr int leftmost = 6;
    constexpr int shift = 5;
    const int left = leftmost + random.below(shift);
    const Block block = {0, left, rows_ - 1, left + ringsInMazeBreadth - 1};
    std::vector<bool> seen(nodeCount(), false);
    for (int r = 0; r < rows_; ++r) {
        for (int c = block.left; c <= block.right; ++c) {
            seen[node(r, c)] = true;
        }
    }
    const int entry = node(random.below(rows_), block.left);
    const int exit = node(random.below(rows_), block.right);
    ringSystem(block, shape, entry, exit, random);
    join(entry - 1, entry);
    join(exit, exit + 1);
    wind(0, seen, 0.0, random);
    wind(nodeCount() - 1, seen, 0.0, random);
}

// Rings over the whole lattice two nodes apart, the nodes between them spokes.
void Lattice::spokedRings(SeededRandom& random) {
    constexpr RingShape shape = {2, 0.5, 2, spokedDeadSpokeShare};
    ringSystem({0, 0, rows_ - 1, columns_ - 1}, shape, 0, nodeCount() - 1, random);
}

// Rings of adjacent nodes over the whole lattice, each door inward well along its arm, so that
// the way goes round the rings rather than straight across them, and a loop door beside each.
void Lattice::narrowRings(SeededRandom& random) {
    constexpr RingShape shape = {1, 0.5, 1};
    ringSystem({0, 0, rows_ - 1, columns_ - 1}, shape, 0, nodeCount() - 1, random);
}

void Lattice::addLoops(SeededRandom& random, int count) {
    constexpr int triesPerLoop = 50;
    for (int tries = 0; tries < count * triesPerLoop && count > 0; ++tries) {
        const int a = random.below(nodeCount());
        const std::vector<int> next = neighbours(a);
        const int b = next[random.below(static_cast<int>(next.size()))];
        if (!joined(a, b)) {
            join(a, b);
            --count;
        }
    }
}

void Lattice::layOut(Layout layout, SeededRandom& random) {
    switch (layout) {
        case Layout::winding:
            winding(random, 0.0);
            break;
        case Layout::branching:
            branching(random);
            break;
        case Layout::unbiased:
            unbiased(random);
            break;
        case Layout::braided:
            winding(random, braidedStraightness);
            braid(random, braidedShare, nodeCount());
            break;
        case Layout::looped:
            winding(random, braidedStraightness);
            braid(random, braidedShare, loopReach);
            break;
        case Layout::corridors:
            winding(random, 0.85);
            break;
        case Layout::rooms:
            rooms(random);
            break;
        case Layout::spiral:
            spiral(random);
            break;
        case Layout::serpentine:
            serpentine(random);
            break;
        case Layout::ringChain:
            ringChain(random);
            break;
        case Layout::ringsInMaze:
            ringsInMaze(random);
            break;
        case Layout::spokedRings:
            spokedRings(random);
            break;
        case Layout::jumpRun:
            jumpRun(random);
            break;
        case Layout::singleFork:
            singleFork(random);
            break;
        case Layout::braidedBranches:
            branching(random);
            braid(random, braidedBranchesShare, nodeCount());
            break;
        case Layout::narrowRings:
            narrowRings(random);
            break;
    }
}

}  // namespace orvanel::maze
