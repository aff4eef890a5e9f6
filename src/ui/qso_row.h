// One QSO record drawn as a listing row: number, call, hour:minute, band and mode.
#pragma once

#include <cstddef>

#include "ui/system.h"

namespace qx0z {

// Where each listing puts the parts of a row; the number's column depends on its size.
struct QsoRowColumns {
    int (*numberCol)(int number);
    int call, hour, minute, band, mode;
};

// The record that starts at `p`, on `row`, in the current colours. An empty call leaves
// its cells as they were.
void drawQsoRow(System& sys, int row, std::size_t p, const QsoRowColumns& cols);

}  // namespace qx0z
