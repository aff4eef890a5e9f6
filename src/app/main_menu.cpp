// The MAIN MENU: the hub that every function returns to.
#include "app/app.h"

#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

constexpr int firstRow = 10, lastRow = 16, arrowCol = 13;

constexpr Next choiceOfRow[] = {Next::parameters, Next::loadFile,  Next::logScreen, Next::displayMenu,
                                Next::soundMenu,  Next::printLog, Next::exitScreen};

void drawMainMenu(System& sys) {
    openScreen(sys, 5);
    static constexpr std::string_view box[] = {
        "╔═══════════════════╗"_cp, "║     MAIN MENU     ║░"_cp, "╟───────────────────╢░"_cp,
        "║    1 PARAMETERS   ║░"_cp, "║    2 LOAD FILE    ║░"_cp, "║    3 LOG          ║░"_cp,
        "║    4 DISPLAY      ║░"_cp, "║    5 SOUND        ║░"_cp, "║    6 PRINT LOG    ║░"_cp,
        "║    7 EXIT TO DOS  ║░"_cp, "╚═══════════════════╝░"_cp, "░░░░░░░░░░░░░░░░░░░░░"_cp,
    };
    drawBox(sys, 7, 10, box);
}

void drawArrow(System& sys) { writeAt(sys, sys.menuArrowRow, arrowCol, "→"_cp); }
void eraseArrow(System& sys) { writeAt(sys, sys.menuArrowRow, arrowCol, " "); }

void moveArrow(System& sys, int row) {
    eraseArrow(sys);
    sys.menuArrowRow = row;
    drawArrow(sys);
    pauseShort(sys);
}

}  // namespace

Next runMainMenu(System& sys) {
    drawMainMenu(sys);
    if (sys.menuArrowRow < firstRow || sys.menuArrowRow > lastRow) sys.menuArrowRow = firstRow;
    drawArrow(sys);
    flushKeys(sys);
    for (;;) {
        std::string key = nextKey(sys);
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '7') {
            if (key[0] != '7') playTune(sys, Tune::keyAccepted);
            moveArrow(sys, firstRow + (key[0] - '1'));
            eraseArrow(sys);
            return choiceOfRow[sys.menuArrowRow - firstRow];
        }
        if (key == keys::Up) {
            eraseArrow(sys);
            if (--sys.menuArrowRow < firstRow) sys.menuArrowRow = lastRow;
            drawArrow(sys);
        } else if (key == keys::Down) {
            eraseArrow(sys);
            if (++sys.menuArrowRow > lastRow) sys.menuArrowRow = firstRow;
            drawArrow(sys);
        } else if (key == keys::Enter) {
            if (sys.menuArrowRow != lastRow) playTune(sys, Tune::keyAccepted);
            eraseArrow(sys);
            return choiceOfRow[sys.menuArrowRow - firstRow];
        } else {
            playTune(sys, Tune::keyRejected);
        }
    }
}

}  // namespace qx0z
