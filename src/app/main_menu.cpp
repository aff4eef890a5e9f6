// The MAIN MENU: the hub that every function returns to.
#include "app/app.h"

#include "platform/cp437.h"
#include "ui/arrow_menu.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

constexpr ArrowMenu menu{.firstRow = 10, .lastRow = 16, .col = 13};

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

}  // namespace

Next runMainMenu(System& sys) {
    drawMainMenu(sys);
    // The arrow stays where it was chosen last, for the next visit.
    int& row = sys.menuArrowRow;
    if (row < menu.firstRow || row > menu.lastRow) row = menu.firstRow;
    drawArrow(sys, menu, row);
    flushKeys(sys);
    for (;;) {
        std::string key = nextKey(sys);
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '7') {
            if (key[0] != '7') playTune(sys, Tune::keyAccepted);
            moveArrow(sys, menu, row, menu.firstRow + (key[0] - '1'));
            pauseShort(sys);
            eraseArrow(sys, menu, row);
            return choiceOfRow[row - menu.firstRow];
        }
        if (stepArrow(sys, menu, row, key)) continue;
        if (key == keys::Enter) {
            if (row != menu.lastRow) playTune(sys, Tune::keyAccepted);
            eraseArrow(sys, menu, row);
            return choiceOfRow[row - menu.firstRow];
        }
        playTune(sys, Tune::keyRejected);
    }
}

}  // namespace qx0z
