// The menu arrow of the main menu, LOG OPTIONS and PRINT LOG.
#include "ui/arrow_menu.h"

#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace qx0z {

void drawArrow(System& sys, const ArrowMenu& menu, int row) { writeAt(sys, row, menu.col, "→"_cp); }

void eraseArrow(System& sys, const ArrowMenu& menu, int row) { writeAt(sys, row, menu.col, " "); }

void moveArrow(System& sys, const ArrowMenu& menu, int& row, int newRow) {
    eraseArrow(sys, menu, row);
    row = newRow;
    drawArrow(sys, menu, row);
}

bool stepArrow(System& sys, const ArrowMenu& menu, int& row, const std::string& key) {
    if (key == keys::Up) {
        moveArrow(sys, menu, row, row == menu.firstRow ? menu.lastRow : row - 1);
    } else if (key == keys::Down) {
        moveArrow(sys, menu, row, row == menu.lastRow ? menu.firstRow : row + 1);
    } else {
        return false;
    }
    return true;
}

}  // namespace qx0z
