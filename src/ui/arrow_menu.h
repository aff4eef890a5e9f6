// The arrow that marks the chosen row of a menu box: drawn, moved and stepped with Up/Down.
#pragma once

#include <string>

#include "ui/system.h"

namespace qx0z {

// The rows the arrow may stand on, and its column.
struct ArrowMenu {
    int firstRow, lastRow, col;
};

void drawArrow(System& sys, const ArrowMenu& menu, int row);
void eraseArrow(System& sys, const ArrowMenu& menu, int row);
// The arrow from `row` to `newRow`; `row` follows it.
void moveArrow(System& sys, const ArrowMenu& menu, int& row, int newRow);
// Up and Down move the arrow one row, round from one end to the other; false for any
// other key, which is left to the menu.
bool stepArrow(System& sys, const ArrowMenu& menu, int& row, const std::string& key);

}  // namespace qx0z
