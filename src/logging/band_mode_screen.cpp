// SELECT BAND/MODE: the grid of counts with a blinking cursor under the band/mode that
// the next QSOs will be logged on.
#include <string>
#include <vector>

#include "logging/log_layout.h"
#include "logging/log_screen.h"
#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/state_changes.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

constexpr int boxRow = 6, boxCol = 2;
constexpr std::string_view sideGlyph = "║"_cp, shadowGlyph = "░"_cp;

// The box's rows from the rule set: the grid has a row of cells per mode.
std::vector<std::string> selectBoxRows(const RuleSet& rules) {
    const std::string side(sideGlyph), shadow(shadowGlyph);
    std::vector<std::string> rows;
    rows.emplace_back("╔════════════════════════════════════╗"_cp);
    rows.emplace_back("║          SELECT BAND/MODE          ║░"_cp);
    rows.emplace_back("╟────────────────────────────────────╢░"_cp);
    rows.push_back(side + "   " + gridHeadings(rules) + " " + side + shadow);
    rows.push_back(side + "   " + gridLine(rules, "┌"_cp, "─"_cp, "┬"_cp, "┐"_cp) + side + shadow);
    for (int m = 0; m < rules.modeCount(); ++m) {
        rows.push_back(side + modeRowLabel(rules, m, 3) + gridLine(rules, "│"_cp, " ", "│"_cp, "│"_cp) + side +
                       shadow);
        bool last = m + 1 == rules.modeCount();
        std::string under = last ? gridLine(rules, "└"_cp, "─"_cp, "┴"_cp, "┘"_cp)
                                 : gridLine(rules, "├"_cp, "─"_cp, "┼"_cp, "┤"_cp);
        rows.push_back(side + "   " + under + side + shadow);
    }
    rows.emplace_back("║┌──────────────────────────────────┐║░"_cp);
    rows.emplace_back("║│        ·select      ·update/exit │║░"_cp);
    rows.emplace_back("║└──────────────────────────────────┘║░"_cp);
    rows.emplace_back("╚════════════════════════════════════╝░"_cp);
    rows.emplace_back("░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"_cp);
    return rows;
}

// The grid stands four rows lower than on the LOG screen, in the same columns.
constexpr int rowsBelowLogScreen = 4;
constexpr int firstModeRowCode = 8, modeRowStep = 2;
constexpr int firstBandCol = 7, bandStep = 4;
// The cursor shows "═══" this long, then the plain line until the cycle ends.
constexpr double blinkOnSeconds = 0.4, blinkCycleSeconds = 0.7;

constexpr std::string_view cursorOn = "═══"_cp;
constexpr std::string_view cursorOff = "───"_cp;

void drawSelectScreen(System& sys) {
    const std::vector<std::string> rows = selectBoxRows(sys.rules);
    std::vector<std::string_view> lines(rows.begin(), rows.end());
    openScreen(sys, 4, true);
    drawBox(sys, boxRow, boxCol, lines);
    // The keys' row is the box's fourth row from the bottom.
    const int keysRow = boxRow + static_cast<int>(rows.size()) - 4;
    writeAt(sys, keysRow, 5, "↑ ← ↓ →"_cp);
    locate(sys, keysRow, 23);
    drawEnterSymbol(sys);
    setMixedColours(sys, pair5, pair2);
    writeBandModeCountCells(sys, logLayoutFor(sys.rules).firstCountRow() + rowsBelowLogScreen);
    setColours(sys, pair2);
}

}  // namespace

void takeBandMode(System& sys, int index) {
    chooseBandMode(sys, sys.rules.codeOf(index), bandModePosition(index, sys.rules));
    sys.radioBandMode.reset();
}

Next selectBandMode(System& sys) {
    const RuleSet& rules = sys.rules;
    const int lastModeRowCode = firstModeRowCode + modeRowStep * (rules.modeCount() - 1);
    const int lastBandCol = firstBandCol + bandStep * (static_cast<int>(rules.bands.size()) - 1);
    drawSelectScreen(sys);
    QsoLog& log = sys.log;
    int index = bandModeIndex(log.currentBandMode, rules);
    if (index < 0) {
        index = rules.startBandMode;
        log.currentBandMode = rules.codeOf(index);
        log.bandModeMarker = bandModePosition(index, rules);
    }
    ScreenPos cursor = bandModePosition(index, rules);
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
            step(cursor.row > firstModeRowCode, cursor.row, -modeRowStep);
        } else if (key == keys::Down) {
            step(cursor.row < lastModeRowCode, cursor.row, modeRowStep);
        } else if (key == keys::Left) {
            step(cursor.col > firstBandCol, cursor.col, -bandStep);
        } else if (key == keys::Right) {
            step(cursor.col < lastBandCol, cursor.col, bandStep);
        } else if (key == keys::Enter) {
            playTune(sys, Tune::keyAccepted);
            int chosen = bandModeIndexAt(cursor, rules);
            if (chosen < 0) {
                chosen = rules.startBandMode;
                cursor = bandModePosition(chosen, rules);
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
