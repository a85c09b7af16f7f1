/*
 * Turns a loaded maze into terminal text, one line per row, with colours set by escape sequences.
 * showMaze first marks the cells of the route, then walks the entries in order and picks for each
 * a look and whether it is drawn as a block or left blank. A route look wins over a revealed one,
 * and a revealed one over the plain look.
 */
#include "tools/maze/maze_show.h"

#include <vector>

#include "tools/maze/maze_source.h"

namespace orvanel::maze {

namespace {

// Every cell of the board is the shaded block, in UTF-8; only its look changes.
constexpr const char* block = "\u2593";
constexpr const char* blank = " ";
constexpr const char* bright = "\x1b[0;97m";
constexpr const char* normal = "\x1b[0;37m";
constexpr const char* reset = "\x1b[0m";
constexpr const char* routeLook = "\x1b[0;93m";
constexpr const char* revealedLook[] = {"\x1b[0;34m", "\x1b[0;33m", "\x1b[0;35m", "\x1b[0;31m"};

const char* revealed(CellValue value) {
    switch (value) {
        case cell::HiddenPassage:
            return revealedLook[0];
        case cell::CrumblingFloor:
            return revealedLook[1];
        case cell::ClosingPassage:
            return revealedLook[2];
        case cell::HiddenWall:
            return revealedLook[3];
        default:
            return nullptr;
    }
}

}  // namespace

std::string showMaze(const MazeGrid& loaded, const ShowOptions& options) {
    std::vector<bool> onRoute(mazeCellCount + 1, false);
    if (options.route != nullptr) {
        // The steps tell only where each move ends, so the route has to begin at startEntry for
        // the first leap's middle cell to come out right.
        int at = startEntry;
        onRoute[at] = true;
        for (const RouteStep& step : options.route->steps) {
            const int to = step.move.after.entry;
            // The middle of a leap is the mean of its two ends, along a row or a column: from 100
            // to 102 it is 101.
            if (step.move.kind == MoveKind::leapt && loaded.entry((at + to) / 2) != cell::Pit) {
                onRoute[(at + to) / 2] = true;  // passed over; a pit jumped stays black
            }
            onRoute[to] = true;
            at = to;
        }
        onRoute[goalEntry] = options.route->finished;
    }
    std::string out;
    const char* lastLook = nullptr;
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        CellValue value = loaded.entry(entry);
        // The goal and the entrance are drawn by their place, whatever value the loaded grid holds
        // there.
        if (entry == goalEntry) {
            value = cell::Goal;
        } else if (entry == entranceEntry) {
            value = cell::Wall;
        }
        const bool dark = value == cell::Pit || value == cell::HiddenPassage;
        const bool isBright = value == cell::Wall || value == cell::BrightPassage;
        const char* look = isBright ? bright : normal;
        if (options.reveal && revealed(value) != nullptr) {
            look = revealed(value);
        }
        if (onRoute[entry]) {
            look = routeLook;
        }
        // A pit has no revealed look, so it stays blank even with reveal on, unless the route
        // lands on it.
        const bool shown = !dark || onRoute[entry] || (options.reveal && revealed(value));
        // Comparing pointers is enough, as each look is one of the constants above; a run of cells
        // with one look shares a single escape sequence.
        if (look != lastLook) {
            out += look;
            lastLook = look;
        }
        out += shown ? block : blank;
        if (columnOfEntry(entry) == mazeColumns) {
            out += reset;
            out += '\n';
            // The reset ended the look, so the next row must set its own even if it is the same.
            lastLook = nullptr;
        }
    }
    return out;
}

}  // namespace orvanel::maze
