// The cells the marker moves over, numbered in screen order from 0. A row holds rowLength() cells,
// so a step up or down is one row length and the right neighbour of a row's last cell is the first
// cell of the next row, as in the screen's memory.
#pragma once

#include "game/cell_value.h"

namespace orvanel {

class Board {
  public:
    virtual ~Board() = default;
    virtual int rowLength() const = 0;
    virtual int cellCount() const = 0;
    virtual CellValue at(int cell) const = 0;
    virtual void set(int cell, CellValue value) = 0;
};

}  // namespace orvanel
