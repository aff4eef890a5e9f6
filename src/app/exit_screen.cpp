// EXIT TO DOS: the warning that nothing is saved, and the farewell "73" in Morse.
#include "app/app.h"
#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

// Warns that leaving loses the log and waits for one of two keys: Esc goes back to the main menu,
// F10 shows the farewell and ends the program. The warning is written over blank rows inside the
// box, so the box has to be drawn first. Nothing is saved on either way; the result only tells the
// dispatcher where to go.
void drawExitScreen(System& sys) {
    openScreen(sys, 4);
    playTune(sys, Tune::exit);
    static constexpr std::string_view box[] = {
        "╔═══════════════════════════════════╗"_cp,  "║            EXIT TO DOS            ║░"_cp,
        "╟───────────────────────────────────╢░"_cp, "║                                   ║░"_cp,
        "║                                   ║░"_cp,  "║                                   ║░"_cp,
        "║   If you want to save your data   ║░"_cp, "║   now, return to the MAIN MENU,   ║░"_cp,
        "║   then to LOG and SAVE sections   ║░"_cp, "╚═══════════════════════════════════╝░"_cp,
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"_cp,
    };
    drawBox(sys, 7, 2, box);
    setColours(sys, pair2, Look::blink);
    writeAt(sys, 10, 16, "WARNING !");
    writeAt(sys, 11, 8, "ALL log data will be LOST");
    drawKeyHelp(sys, 20, 3, "ESC·MAIN MENU        F10·EXIT TO DOS"_cp);
}

// Draws the picture and sounds the two figures, 7 and then 3, without waiting for a key.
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
    // A plain clear: the border keeps the colour the exit screen gave it.
    setMixedColours(sys, pair5, pair2);
    sys.platform.screen.clear();
    drawLines(sys, 5, 1, picture);
    // Brings the finished picture to the screen before the tones start, as no key wait follows
    // here to do it.
    sys.platform.present();
    sys.platform.speaker.play(farewellSeven);
    sys.platform.speaker.play(farewellThree);
}

}  // namespace

Next runExitScreen(System& sys) {
    drawExitScreen(sys);
    // Drops keys typed before the warning was up, so that an F10 pressed too early cannot end the
    // program unseen.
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
        // Any other key gets the rejecting tune and the loop waits on, with the screen left as
        // drawn.
        playTune(sys, Tune::keyRejected);
    }
}

}  // namespace qx0z
