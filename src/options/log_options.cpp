// The LOG OPTIONS menu and the dispatcher that runs the chosen function.
#include "options/log_options.h"

#include <string_view>

#include "options/options_screens.h"
#include "platform/cp437.h"
#include "ui/arrow_menu.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

// Rows 10 to 15 are the six items of the box drawn from row 7, and column 12 is blank space two
// cells left of the digits. A new item needs a matching lastRow, digit range and LogOption value.
constexpr ArrowMenu menu{.firstRow = 10, .lastRow = 15, .col = 12};

void drawMenu(System& sys) {
    openScreen(sys, 5);
    static constexpr std::string_view box[] = {
        "╔═══════════════════════╗"_cp,  "║      LOG OPTIONS      ║░"_cp, "╟───────────────────────╢░"_cp,
        "║     1 RETURN TO LOG   ║░"_cp, "║     2 QSO RATES       ║░"_cp, "║     3 VIEW QSOs       ║░"_cp,
        "║     4 DELETE QSO      ║░"_cp, "║     5 LOG CAPACITY    ║░"_cp, "║     6 MAIN MENU       ║░"_cp,
        "╚═══════════════════════╝░"_cp, "░░░░░░░░░░░░░░░░░░░░░░░░░"_cp,
    };
    drawBox(sys, 7, 8, box);
}

// VIEW QSOs and DELETE QSO lead to each other as often as the operator likes; leaving
// either any other way goes to the LOG screen.
Next alternateListings(System& sys, bool viewing) {
    while ((viewing ? viewQsos(sys) : deleteQso(sys)) == ListingRequest::otherListing) viewing = !viewing;
    return Next::logScreen;
}

}  // namespace

LogOption logOptionsMenu(System& sys) {
    drawMenu(sys);
    int row = menu.firstRow;
    drawArrow(sys, menu, row);
    flushKeys(sys);
    for (;;) {
        std::string key = nextKey(sys);
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '6') {
            int digit = key[0] - '0';
            playTune(sys, Tune::keyAccepted);
            // Item n stands on row firstRow - 1 + n, so key 4 sends the arrow to 10 - 1 + 4 = 13
            // before the menu closes.
            moveArrow(sys, menu, row, menu.firstRow - 1 + digit);
            pauseShort(sys);
            return static_cast<LogOption>(digit);
        }
        // A key that moves the arrow is finished here; row has to stay in step with the arrow,
        // since Enter takes its answer from it.
        if (stepArrow(sys, menu, row, key)) continue;
        if (key == keys::Enter) {
            playTune(sys, Tune::keyAccepted);
            // Row 13 gives 13 - 10 + 1 = 4, deleteQso, the same value that key 4 returns. Both
            // casts hold only while LogOption counts from 1 in screen order.
            return static_cast<LogOption>(row - menu.firstRow + 1);
        } else if (key == keys::Esc) {
            return LogOption::returnToLog;
        } else {
            playTune(sys, Tune::keyRejected);
        }
    }
}

Next runLogOptions(System& sys) {
    switch (logOptionsMenu(sys)) {
        case LogOption::returnToLog:
            return Next::logScreen;
        case LogOption::qsoRates:
            showQsoRates(sys);
            return Next::logScreen;
        case LogOption::viewQsos:
            // The flag only picks the listing that opens first.
            return alternateListings(sys, true);
        case LogOption::deleteQso:
            return alternateListings(sys, false);
        case LogOption::logCapacity:
            showLogCapacity(sys);
            return Next::logScreen;
        case LogOption::mainMenu:
            return Next::mainMenu;
    }
    // Every named option has returned by now, so only a value outside the enumerators gets here,
    // and it falls back to the LOG screen.
    return Next::logScreen;
}

}  // namespace qx0z
