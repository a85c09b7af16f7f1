/*
 * Unpacks two-bit symbols into grid cells, then makes the result playable: closing walls off what
 * was not given or lies open on the border, and the overrides are applied to the finished grid.
 * The decoder keeps its cell count and a pending escape between records, so records must arrive in
 * order.
 */
#include "game/maze_code.h"

namespace orvanel {

namespace {
constexpr int bitsPerSymbol = 2;
constexpr unsigned symbolMask = 3;

}  // namespace

// Counting goes on past 2000, so a caller can tell an overlong maze from an exact one.
void MazeDecoder::store(CellValue value) {
    ++cellsGiven_;
    if (cellsGiven_ <= mazeCellCount) {
        grid_.entry(cellsGiven_) = value;
    }
}

void MazeDecoder::decodeRecord(const MazeRecord& record) {
    for (std::uint8_t byte : record) {
        // Takes the high bits first, at shifts 6, 4, 2 and 0. Byte 00 01 10 11 is an escape
        // completed by 1 (crumbling floor), then a wall and a pit: three cells.
        for (int shift = (symbolsPerByte - 1) * bitsPerSymbol; shift >= 0; shift -= bitsPerSymbol) {
            const unsigned symbol = (byte >> shift) & symbolMask;
            if (escapePending_) {
                // An escaped 0 is a hidden passage, not a new escape.
                store(escapedCellValues[symbol]);
                escapePending_ = false;
            } else if (symbol == escapeSymbol) {
                escapePending_ = true;
            } else {
                store(plainCellValues[symbol]);
            }
        }
    }
}

MazeDecoding decodeMaze(std::span<const MazeRecord> records, MazeGrid& grid) {
    MazeDecoder decoder(grid);
    for (const MazeRecord& record : records) {
        decoder.decodeRecord(record);
    }
    return {decoder.cellsGiven(), decoder.escapePending()};
}

void closeMaze(MazeGrid& grid, int cellsGiven) {
    for (int entry = cellsGiven + 1; entry <= mazeCellCount; ++entry) {
        grid.entry(entry) = cell::Wall;
    }
    for (int entry = 1; entry <= mazeCellCount; ++entry) {
        if (onBorder(entry) && isOpen(grid.entry(entry))) {
            grid.entry(entry) = cell::Wall;
        }
    }
}

void applyMazeOverrides(int maze, MazeGrid& grid) {
    if (maze != finalMaze) {
        return;
    }
    for (int entry : finalMazeBrightEntries) {
        grid.entry(entry) = cell::BrightPassage;
    }
}

}  // namespace orvanel
