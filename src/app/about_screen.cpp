// The about screen of every start: a border of squares, the notice, and the title sliding
// into its banner while the fanfare plays. Fixed colours, not the scheme.
#include <string>

#include "app/app.h"
#include "platform/cp437.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

// Draws a fixed 40-column picture, then animates one line of it and waits for a key. The banner
// and notice are laid down first, the border of steady and blinking squares goes round them, and a
// loop slides the title through the banner row. A single counter drives the slide, the second half
// of the fanfare, the key prompt and the end of the loop.
constexpr int black = 0, white = 7, blinking = 16;

constexpr std::string_view notice[16] = {
    " ∙∙∙∙ To HAM it may concern! ∙∙∙∙ "_cp,
    " I wrote this logger for my own   ",
    " station, as none of the programs ",
    " I could find suited the way I    ",
    " work a field day.  Use it freely ",
    " yourself, or pass it on to your  ",
    " friends.  All you need is the    ",
    "one program file, (QX0Z.EXE).  Log",
    "files are created with (.FDD) ext.",
    " Please do not pay money for it,  ",
    " and do not put it in any set of  ",
    " programs that is sold.  Have a   ",
    " good field day, and 73!          ",
    "                     December 2026",
    "                   the qx0z author",
    "                            N0CALL",
};

void drawBorder(System& sys) {
    // Twenty pairs of square and blank fill 40 columns with squares on the odd ones. The steady
    // pass leaves gaps at the even columns, and the blinking pass below fills exactly those.
    const std::string squares = repeat("■ "_cp, 20);
    setRawColours(sys, black, white);
    writeAt(sys, 1, 1, squares);
    for (int row = 2; row <= 22; ++row) {
        bool even = row % 2 == 0;
        writeAt(sys, row, 1, even ? " " : "■"_cp);
        writeAt(sys, row, 40, even ? "■"_cp : " ");
    }
    writeAt(sys, 23, 1, squares);
    // Adding 16 to the foreground makes these squares blink. They take the cells the first pass
    // left blank, so steady and blinking squares alternate all the way round.
    setRawColours(sys, black + blinking, white);
    for (int col = 2; col <= 40; col += 2) writeAt(sys, 1, col, "■"_cp);
    for (int row = 2; row <= 22; row += 2) writeAt(sys, row, 1, "■"_cp);
    for (int row = 3; row <= 21; row += 2) writeAt(sys, row, 40, "■"_cp);
    for (int col = 2; col <= 40; col += 2) writeAt(sys, 23, col, "■"_cp);
}

}  // namespace

void showAboutScreen(System& sys) {
    // The cells the screen never writes keep the terminal's plain white on black of the
    // start, whatever colours were set before.
    setRawColours(sys, white, black);
    sys.platform.screen.clear();
    setRawColours(sys, black, white);
    sys.platform.speaker.play(aboutFanfare[0]);
    sys.platform.speaker.play(aboutFanfare[1]);
    int position = 2;
    writeAt(sys, 3, 4, repeat("▀"_cp, 34));
    writeAt(sys, 4, 4, std::string(34, ' '));
    writeAt(sys, 5, 4, repeat("▄"_cp, 34));
    setRawColours(sys, white, black);
    for (int i = 0; i < 16; ++i) writeAt(sys, 6 + i, 4, notice[i]);
    drawBorder(sys);
    setRawColours(sys, black, white);

    // The 38 leading blanks hide the title at first. The 34-column window starts at offset 3 and
    // shows its first letter at offset 5; at the last step, offset 31, it holds 7 blanks, the 20
    // title characters and 7 blanks, so the title rests centred.
    const std::string strip = std::string(38, ' ') + "QX0Z - FIELD DAY LOG             ";
    for (;;) {
        // The counter stays even, which the tests for 14 and 44 rely on: an odd step would miss
        // both the tune and the prompt.
        position += 2;
        if (position < 33) writeAt(sys, 4, 4, strip.substr(position - 1, 34));
        if (position == 14) {
            sys.platform.speaker.play(aboutFanfare[2]);
            sys.platform.speaker.play(aboutFanfare[3]);
        }
        if (position == 44) {
            setRawColours(sys, white, black);
            writeAt(sys, 22, 14, "Strike ANY key");
            setRawColours(sys, black, white);
        }
        if (position > 43) break;
        pauseShort(sys);
    }
    waitForKey(sys);
}

}  // namespace qx0z
