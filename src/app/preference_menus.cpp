// The DISPLAY and SOUND menus: small boxes over the main menu for the two preferences of
// a run. The new value is stored before the tune plays, so switching the sound off is
// silent and switching it on is heard.
#include "app/app.h"
#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/state_changes.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

// pair1's background as border, without clearing (the main menu stays around the box);
// then pair2 for the box.
void beginBox(System& sys) {
    setBorderColour(sys, pair1);
    setColours(sys, pair2);
}

// Blanks the arrow column of `rows` rows from `first`, then the arrow at `first + index`.
void drawArrowAt(System& sys, int first, int rows, int col, int index) {
    for (int r = 0; r < rows; ++r) writeAt(sys, first + r, col, " ");
    writeAt(sys, first + index, col, "→"_cp);
}

}  // namespace

Next runDisplayMenu(System& sys) {
    static constexpr std::string_view rows[] = {
        "╔═════════════════╗"_cp,  "║     DISPLAY     ║░"_cp, "╟─────────────────╢░"_cp,
        "║     1 B/W       ║░"_cp, "║     2 B/W REV   ║░"_cp, "║     3 COLOR     ║░"_cp,
        "╚═════════════════╝░"_cp, "░░░░░░░░░░░░░░░░░░░"_cp,
    };
    beginBox(sys);
    drawBox(sys, 14, 14, rows);
    int pending = sys.displayMode;
    for (;;) {
        drawArrowAt(sys, 17, 3, 18, pending);
        flushKeys(sys);
        for (;;) {
            std::string key = nextKey(sys);
            if (key == keys::Up) {
                pending = pending == 0 ? 2 : pending - 1;
                break;
            }
            if (key == keys::Down) {
                pending = pending == 2 ? 0 : pending + 1;
                break;
            }
            if (key == "1" || key == "2" || key == "3") {
                pending = key[0] - '1';
                chooseDisplayMode(sys, pending);
                playTune(sys, Tune::keyAccepted);
                drawArrowAt(sys, 17, 3, 18, pending);
                pauseShort(sys);
                applyDisplayMode(sys);
                return Next::mainMenu;
            }
            if (key == keys::Enter) {
                playTune(sys, Tune::keyAccepted);
                chooseDisplayMode(sys, pending);
                applyDisplayMode(sys);
                return Next::mainMenu;
            }
            if (key == keys::Esc) return Next::mainMenu;
            playTune(sys, Tune::keyRejected);
        }
    }
}

Next runSoundMenu(System& sys) {
    static constexpr std::string_view rows[] = {
        "╔═════════════════╗"_cp,  "║      SOUND      ║░"_cp, "╟─────────────────╢░"_cp,
        "║      1 ON       ║░"_cp, "║      2 OFF      ║░"_cp, "╚═════════════════╝░"_cp,
        "░░░░░░░░░░░░░░░░░░░"_cp,
    };
    beginBox(sys);
    drawBox(sys, 15, 14, rows);
    bool pending = sys.soundEnabled;
    for (;;) {
        drawArrowAt(sys, 18, 2, 19, pending ? 0 : 1);
        flushKeys(sys);
        for (;;) {
            std::string key = nextKey(sys);
            if (key == keys::Up || key == keys::Down) {
                pending = !pending;
                break;
            }
            if (key == "1" || key == "2") {
                pending = key == "1";
                chooseSound(sys, pending);
                playTune(sys, Tune::keyAccepted);
                drawArrowAt(sys, 18, 2, 19, pending ? 0 : 1);
                pauseShort(sys);
                return Next::mainMenu;
            }
            if (key == keys::Enter) {
                chooseSound(sys, pending);
                playTune(sys, Tune::keyAccepted);
                return Next::mainMenu;
            }
            if (key == keys::Esc) return Next::mainMenu;
            playTune(sys, Tune::keyRejected);
        }
    }
}

}  // namespace qx0z
