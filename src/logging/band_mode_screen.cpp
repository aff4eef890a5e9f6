// SELECT BAND/MODE: the grid of counts with a blinking cursor under the band/mode that
// the next QSOs will be logged on.
#include "logging/log_screen.h"
#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/state_changes.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

constexpr std::string_view selectBox[] = {
    "╔════════════════════════════════════╗"_cp,
    "║          SELECT BAND/MODE          ║░"_cp,
    "╟────────────────────────────────────╢░"_cp,
    "║    160 80m 40m 20m 17m 15m 12m 10m ║░"_cp,
    "║   ┌───┬───┬───┬───┬───┬───┬───┬───┐║░"_cp,
    "║SSB│   │   │   │   │   │   │   │   │║░"_cp,
    "║   ├───┼───┼───┼───┼───┼───┼───┼───┤║░"_cp,
    "║ CW│   │   │   │   │   │   │   │   │║░"_cp,
    "║   └───┴───┴───┴───┴───┴───┴───┴───┘║░"_cp,
    "║┌──────────────────────────────────┐║░"_cp,
    "║│        ·select      ·update/exit │║░"_cp,
    "║└──────────────────────────────────┘║░"_cp,
    "╚════════════════════════════════════╝░"_cp,
    "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"_cp,
};

// The grid stands four rows lower than on the LOG screen, in the same columns.
constexpr int rowsBelowLogScreen = 4;
constexpr int ssbRowCode = 8, cwRowCode = 10;
constexpr int firstBandCol = 7, lastBandCol = 35, bandStep = 4;
// The cursor shows "═══" this long, then the plain line until the cycle ends.
constexpr double blinkOnSeconds = 0.4, blinkCycleSeconds = 0.7;

constexpr std::string_view cursorOn = "═══"_cp;
constexpr std::string_view cursorOff = "───"_cp;

void drawSelectScreen(System& sys) {
    openScreen(sys, 4, true);
    drawBox(sys, 6, 2, selectBox);
    writeAt(sys, 16, 5, "↑ ← ↓ →"_cp);
    locate(sys, 16, 23);
    drawEnterSymbol(sys);
    setMixedColours(sys, pair5, pair2);
    writeBandModeCountCells(sys, 7 + rowsBelowLogScreen);
    setColours(sys, pair2);
}

}  // namespace

void takeBandMode(System& sys, int index) {
    chooseBandMode(sys, static_cast<char>('A' + index), bandModePosition(index));
    sys.radioBandMode.reset();
}

Next selectBandMode(System& sys) {
    drawSelectScreen(sys);
    QsoLog& log = sys.log;
    int index = bandModeIndex(log.currentBandMode);
    if (index < 0) {
        index = bandModeIndex('E');
        log.currentBandMode = 'E';
        log.bandModeMarker = bandModePosition(index);
    }
    ScreenPos cursor = bandModePosition(index);
    flushKeys(sys);

    Clock& clock = sys.platform.clock;
    double blinkStart = clock.secondsSinceMidnight();
    bool shownOn = false;  // the cell under the cursor shows the plain grid line
    auto eraseCursor = [&] {
        writeAt(sys, cursor.row + rowsBelowLogScreen, cursor.col, cursorOff);
        shownOn = false;
    };
    // A step that the grid allows moves the cursor and starts a new blink cycle; at an
    // edge the cursor stays where it is.
    auto step = [&](bool allowed, int& coordinate, int delta) {
        eraseCursor();
        if (!allowed) {
            playTune(sys, Tune::keyRejected);
            return;
        }
        playTune(sys, Tune::acknowledge);
        coordinate += delta;
        blinkStart = clock.secondsSinceMidnight();
    };

    for (;;) {
        std::string key = readKey(sys);
        double now = clock.secondsSinceMidnight();
        if (now - blinkStart > blinkCycleSeconds || now < blinkStart) blinkStart = now;
        bool wantOn = now - blinkStart <= blinkOnSeconds;
        if (wantOn != shownOn) {
            writeAt(sys, cursor.row + rowsBelowLogScreen, cursor.col, wantOn ? cursorOn : cursorOff);
            shownOn = wantOn;
        }

        if (key.empty()) {
            // Until the next step of the blink: off after the on time, on again when the
            // cycle is over.
            idle(sys, (wantOn ? blinkOnSeconds : blinkCycleSeconds) - (now - blinkStart));
        } else if (key == keys::Up) {
            step(cursor.row == cwRowCode, cursor.row, ssbRowCode - cwRowCode);
        } else if (key == keys::Down) {
            step(cursor.row == ssbRowCode, cursor.row, cwRowCode - ssbRowCode);
        } else if (key == keys::Left) {
            step(cursor.col > firstBandCol, cursor.col, -bandStep);
        } else if (key == keys::Right) {
            step(cursor.col < lastBandCol, cursor.col, bandStep);
        } else if (key == keys::Enter) {
            playTune(sys, Tune::keyAccepted);
            int chosen = bandModeIndexAt(cursor);
            if (chosen < 0) {
                chosen = bandModeIndex('E');
                cursor = bandModePosition(chosen);
            }
            takeBandMode(sys, chosen);
            return Next::logScreen;
        } else if (key == keys::Esc) {
            return Next::logScreen;
        } else {
            playTune(sys, Tune::keyRejected);
        }
    }
}

}  // namespace qx0z
