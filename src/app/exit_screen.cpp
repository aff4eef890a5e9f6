// EXIT TO DOS: the warning that nothing is saved, and the farewell "73" in Morse.
#include "app/app.h"
#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

void drawExitScreen(System& sys) {
    clearScreen(sys, pair1);
    playTune(sys, Tune::exit);
    setColours(sys, pair3);
    drawTitleLine(sys, 4, false);
    setColours(sys, pair2);
    static constexpr std::string_view box[] = {
        "╔═══════════════════════════════════╗"_cp,  "║            EXIT TO DOS            ║░"_cp,
        "╟───────────────────────────────────╢░"_cp, "║                                   ║░"_cp,
        "║                                   ║░"_cp,  "║                                   ║░"_cp,
        "║   If you want to save your data   ║░"_cp, "║   now, return to the MAIN MENU,   ║░"_cp,
        "║   then to LOG and SAVE sections   ║░"_cp, "╚═══════════════════════════════════╝░"_cp,
    };
    for (int i = 0; i < 10; ++i) writeAt(sys, 7 + i, 2, box[i]);
    writeAt(sys, 17, 3, "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"_cp);
    setColours(sys, pair2, Look::blink);
    writeAt(sys, 10, 16, "WARNING !");
    writeAt(sys, 11, 8, "ALL log data will be LOST");
    setMixedColours(sys, pair7, pair1);
    writeAt(sys, 20, 3, "   ·MAIN MENU           ·EXIT TO DOS"_cp);
    setColours(sys, pair7);
    writeAt(sys, 20, 3, "ESC");
    writeAt(sys, 20, 24, "F10");
}

void farewell(System& sys) {
    static constexpr std::string_view picture[] = {
        "█ █                                 █ █"_cp, "    █████████████     █████████████"_cp,
        "               ██                ██"_cp,      "              ██                 ██"_cp,
        "             ██                  ██"_cp,      "            ██                   ██"_cp,
        "           ██                    ██"_cp,      "          ██             ██████████"_cp,
        "         ██                      ██"_cp,      "        ██                       ██"_cp,
        "       ██                        ██"_cp,      "      ██                         ██"_cp,
        "     ██                          ██"_cp,      "     ██               █████████████"_cp,
    };
    setMixedColours(sys, pair5, pair2);
    sys.platform.screen.setBorder(sys.platform.screen.bg());
    sys.platform.screen.clear();
    for (int i = 0; i < 14; ++i) writeAt(sys, 5 + i, 1, picture[i]);
    sys.platform.present();
    sys.platform.speaker.play(farewellSeven);
    sys.platform.speaker.play(farewellThree);
}

}  // namespace

Next runExitScreen(System& sys) {
    drawExitScreen(sys);
    flushKeys(sys);
    for (;;) {
        std::string key = nextKey(sys);
        if (key == keys::F10) {
            farewell(sys);
            return Next::quit;
        }
        if (key == keys::Esc) {
            playTune(sys, Tune::keyAccepted);
            return Next::mainMenu;
        }
        playTune(sys, Tune::keyRejected);
    }
}

}  // namespace qx0z
