// A small board drawn as rows of characters of the maze alphabet, for the movement rules.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "game/board.h"
#include "tests/support/maze_alphabet.h"

namespace orvanel::test {

// Turns text rows into a board and back, so that a movement test can state its start and its
// result as drawings. Cells lie row after row in one vector, with the width taken from the first
// row. At least one row is needed, and the rest must match its length, because drawing back cuts
// the vector into pieces of that width.
class DrawnBoard : public Board {
  public:
    explicit DrawnBoard(const std::vector<std::string>& rows)
        : width_(static_cast<int>(rows.at(0).size())) {
        for (const auto& row : rows) {
            for (char symbol : row) {
                cells_.push_back(valueOfSymbol(symbol));
            }
        }
    }
    int rowLength() const override { return width_; }
    int cellCount() const override { return static_cast<int>(cells_.size()); }
    CellValue at(int cell) const override { return cells_.at(cell); }
    void set(int cell, CellValue value) override { cells_.at(cell) = value; }

    // Row and column count from 0: on a board 5 wide, row 2, column 3 is cell 13.
    int cellAt(int row, int column) const { return row * width_ + column; }
    std::vector<std::string> rows() const {
        std::vector<std::string> drawn;
        for (std::size_t first = 0; first < cells_.size(); first += width_) {
            std::string row;
            for (int column = 0; column < width_; ++column) {
                row.push_back(symbolOfValue(cells_[first + column]));
            }
            drawn.push_back(row);
        }
        return drawn;
    }

  private:
    int width_;
    std::vector<CellValue> cells_;
};

}  // namespace orvanel::test
