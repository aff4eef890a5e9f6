// The LOG screen: the frame with the band/mode grid and running score, and the QSO
// entry loop with its lookup and confirmation.
#include "logging/log_screen.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "log/club_worked.h"
#include "logging/call_format.h"
#include "logging/worked_lookup.h"
#include "platform/cp437.h"
#include "platform/platform_error.h"
#include "ui/keys.h"
#include "ui/qso_row.h"
#include "ui/screen.h"
#include "ui/state_changes.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

constexpr std::string_view logFrame[] = {
    "╔══════════════════════════════════════╗"_cp,
    "║   ·save       ·band/mode       ·opts ║"_cp,
    "╟──────────────────────────────────────╢"_cp,
    "║QSOs 160 80m 40m 20m 17m 15m 12m 10m  ║"_cp,
    "║    ┌───┬───┬───┬───┬───┬───┬───┬───┐ ║"_cp,
    "║ SSB│   │   │   │   │   │   │   │   │ ║"_cp,
    "║    ├───┼───┼───┼───┼───┼───┼───┼───┤ ║"_cp,
    "║  CW│   │   │   │   │   │   │   │   │ ║"_cp,
    "║    └───┴───┴───┴───┴───┴───┴───┴───┘ ║"_cp,
    "║    ┌────┐      ┌─────┐        ┌────┐ ║"_cp,
    "║QSOs│    │      │     │   SCORE│    │ ║"_cp,
    "║    └────┘      └─────┘        └────┘ ║"_cp,
    "║    ┌─────────┐ ┌───────────────────┐ ║"_cp,
    "║CALL│         │ │                   │ ║"_cp,
    "║    └─────────┘ └───────────────────┘ ║"_cp,
    "╟──qso#──call───────   ────band───mode─╢"_cp,
    "║                                      ║"_cp,
    "║                                      ║"_cp,
    "║                                      ║"_cp,
    "║                                      ║"_cp,
    "║                                      ║"_cp,
    "╚══════════════════════════════════════╝"_cp,
};
constexpr int frameTop = 2;

// Screen cells of the form.
constexpr int callRow = 15, callCol = 7, callFieldWidth = 9;
constexpr int connectorCol = 16, messageCol = 19;
constexpr int keyLineRow = 24;
constexpr int clockRow = 12, clockCol = 19;
constexpr int scoreRow = 12, totalRightEdge = 10, scoreRightEdge = 37, numberWidth = 4;
constexpr int firstQsoRow = 18, recentQsoLines = 5;
constexpr QsoRowColumns recentQsoColumns{[](int number) { return number > 99 ? 4 : 5; }, 10, 20, 23, 29, 35};

constexpr std::string_view readyMessage = " *** R E A D Y *** ";
constexpr std::string_view connectorToField = "│◄┤"_cp;
// The grid line under a cell, where the marker is not.
constexpr std::string_view gridLine = "───"_cp;

// The HH:MM clock, written only when the minute changed so that an idle screen stays
// as it is between polls.
void drawClockIfChanged(System& sys, std::string& lastShown) {
    std::string hhmm = sys.platform.timeOfDay().substr(0, 5);
    if (hhmm == lastShown) return;
    showCursor(sys, false);
    setColours(sys, pair5);
    writeAt(sys, clockRow, clockCol, hhmm);
    lastShown = hhmm;
    setColours(sys, pair4);
}

// Waits for a key, no longer than to the next minute, when the clock must change.
void idleUntilClockChanges(System& sys) {
    constexpr double secondsPerMinute = 60;
    idle(sys, secondsToNext(sys.platform.clock.secondsSinceMidnight(), secondsPerMinute));
}

// Where a right-aligned number of at most `width` digits starts: each threshold passed
// (above 9, above 99, ...) moves it one column left.
int rightAlignedStart(long long value, int rightEdge, int width) {
    int start = rightEdge;
    long long threshold = 9;
    for (int i = 1; i < width; ++i, threshold = threshold * 10 + 9)
        if (value > threshold) --start;
    return start;
}

// The four-column boxes of the total and the score: blanked, then the value when above 0.
void showBoxedNumber(System& sys, long long value, int rightEdge) {
    setColours(sys, pair5);
    writeAt(sys, scoreRow, rightEdge - numberWidth + 1, "    ");
    if (value > 0)
        writeAt(sys, scoreRow, rightAlignedStart(value, rightEdge, numberWidth), lastDigits(value, numberWidth));
    setColours(sys, pair4);
}

void writeCallField(System& sys, std::string_view text) {
    setColours(sys, pair5);
    writeAt(sys, callRow, callCol, text);
}

// The message box back to READY and the connector pointing at the call field.
void showReady(System& sys) {
    setColours(sys, pair5);
    writeAt(sys, callRow, messageCol, readyMessage);
    setColours(sys, pair4);
    writeAt(sys, callRow, connectorCol, connectorToField);
}

// The cursor waits after the last character, or on the ninth when the field is full.
// Placed only when it moved, so an idle screen stays unchanged between polls.
void placeCallCursor(System& sys, std::size_t length) {
    int col = length < callFieldWidth ? callCol + static_cast<int>(length) : callCol + callFieldWidth - 1;
    const TextScreen& screen = sys.platform.screen;
    if (screen.cursorShown() && screen.cursorRow() == callRow && screen.cursorCol() == col) return;
    locate(sys, callRow, col);
    showCursor(sys, true);
}

// The ready state: empty field, READY, the dupe-check key help, typed-ahead keys dropped.
void enterReadyState(System& sys, std::string& callField) {
    callField.clear();
    writeCallField(sys, std::string(callFieldWidth, ' '));
    showReady(sys);
    writeAt(sys, keyLineRow, 18, "           ·DUPE CHECK"_cp);
    setColours(sys, pair6);
    locate(sys, keyLineRow, 27);
    drawEnterSymbol(sys);
    setColours(sys, pair4);
    flushKeys(sys);
}

void drawResultBox(System& sys) {
    setColours(sys, pair4);
    showCursor(sys, false);
    writeAt(sys, 14, 18, "╔═══════════════════╗"_cp);
    writeAt(sys, 15, 16, "├►║                   ║"_cp);
    writeAt(sys, 16, 18, "╟───────────────────╢"_cp);
    writeAt(sys, 17, 18, "╢                   ╟"_cp);
    for (int row = 18; row <= 21; ++row) writeAt(sys, row, 18, "║                   ║"_cp);
    writeAt(sys, 22, 18, "╚═══════════════════╝"_cp);
}

void showDupeResult(System& sys, const WorkedLookup& lookup) {
    setColours(sys, pair5);
    if (lookup.workedCount < 1) writeAt(sys, 19, 19, "  N E W   C A L L  ");
    if (lookup.workedCount > 0) {
        // Slot 2 blinks in row 17, 3 in 18, 4 in 19; beyond that the dupe holds row 20.
        int dupeRow = 15 + std::min(lookup.dupeSlot, workedLines + 1);
        for (int line = 0; line < workedLines; ++line) {
            int row = 17 + line;
            setColours(sys, pair5, lookup.dupeSlot > 0 && row == dupeRow ? Look::blink : Look::plain);
            std::string_view entries = lookup.workedEntries;
            writeAt(sys, row, 19, entries.substr(line * workedLineLength, workedLineLength));
        }
        setColours(sys, pair5);
    }
    if (lookup.workedCount > 4) writeAt(sys, 21, 19, " (worked " + decimal(lookup.workedCount) + " times) ");
    if (lookup.dupeSlot > 0) {
        playTune(sys, Tune::dupe);
        writeAt(sys, callRow, messageCol, std::string(19, ' '));
        setColours(sys, pair6, Look::blink);
        writeAt(sys, callRow, 20, ">>>> D U P E <<<<");
        setColours(sys, pair4);
        writeAt(sys, keyLineRow, 18, std::string(22, ' '));
    } else {
        playTune(sys, Tune::success);
        writeAt(sys, callRow, messageCol, " ∙∙∙ OK TO QSO ∙∙∙ "_cp);
        setColours(sys, pair4);
        writeAt(sys, keyLineRow, 18, "             ·LOG CALL"_cp);
        setColours(sys, pair6);
        locate(sys, keyLineRow, 29);
        drawEnterSymbol(sys);
        setColours(sys, pair4);
    }
}

// The program clock's minutes since midnight, for ordering the club's worked lines.
int minutesNow(System& sys) {
    std::string t = sys.platform.timeOfDay();
    return minutesOfDay(t.substr(0, 2) + t.substr(3, 2));
}

// The confirmed QSO: the margin check and append, then the changed parts of the screen.
void logQso(System& sys, std::string_view call) {
    if (!recordQso(sys, call)) throw PlatformError(outOfTextStorage);
    showBandModeCounts(sys);
    showQsoTotal(sys);
    showClaimedScore(sys);
}

void restoreForm(System& sys) {
    setColours(sys, pair4);
    showCursor(sys, false);
    writeAt(sys, 14, 18, "┌───────────────────┐"_cp);
    writeAt(sys, 15, 16, "│◄┤                   │"_cp);
    writeAt(sys, 16, 18, "└───────────────────┘"_cp);
    writeAt(sys, 17, 18, "───   ────band───mode"_cp);
    writeAt(sys, 17, 21, lowerCase(sys.stationParameters.timeZone));
    showRecentQsos(sys);
}

// Enter with an accepted call: the result box, then Enter logs (unless a dupe), Space
// or Esc drop the call. The function keys wait until this is over.
void lookUpAndConfirm(System& sys, const std::string& callField, std::string& lastShown) {
    drawResultBox(sys);
    WorkedLookup lookup =
        sys.clubIndex == nullptr
            ? lookUpWorked(sys.log.logText, callField, sys.log.currentBandMode, sys.bandModeLabels)
            : lookUpWorkedInClub(sys.log.logText, callField, sys.log.currentBandMode, sys.bandModeLabels,
                                 sys.clubIndex->worked(callField), minutesNow(sys));
    showDupeResult(sys, lookup);
    flushKeys(sys);
    for (;;) {
        drawClockIfChanged(sys, lastShown);
        std::string key = keys::upperCase(readKey(sys));
        if (key.empty()) {
            idleUntilClockChanges(sys);
            continue;
        }
        if (key == keys::Enter && lookup.dupeSlot == 0) {
            playTune(sys, Tune::keyAccepted);
            logQso(sys, callField);
            break;
        }
        if (key == keys::Space) {
            playTune(sys, Tune::callCleared);
            break;
        }
        if (key == keys::Esc) break;
        playTune(sys, Tune::keyRejected);
    }
    restoreForm(sys);
}

// The radio moved to another band/mode: it becomes the current one as a choice on
// SELECT BAND/MODE would, with the marker moved in place so that a call being typed stays.
void takeRadioBandMode(System& sys) {
    std::optional<char> code = std::exchange(sys.radioBandMode, std::nullopt);
    if (!code || *code == sys.log.currentBandMode) return;
    showCursor(sys, false);
    setColours(sys, pair4);
    writeAt(sys, sys.log.bandModeMarker.row, sys.log.bandModeMarker.col, gridLine);
    playTune(sys, Tune::keyAccepted);
    takeBandMode(sys, bandModeIndex(*code));
    showBandModeCounts(sys);
}

struct ChoiceKey {
    const std::string& key;
    LogScreenChoice choice;
};

}  // namespace

void writeBandModeCountCells(System& sys, int ssbRow) {
    for (int k = 0; k < bandModeCount; ++k) {
        int count = sys.log.bandModeCounts[k];
        if (count <= 0) continue;
        int row = ssbRow + (k % 2) * 2;
        int rightEdge = 9 + 4 * (k / 2);
        writeAt(sys, row, rightAlignedStart(count, rightEdge, 3), lastDigits(count, 3));
    }
}

void showBandModeCounts(System& sys) {
    setColours(sys, pair5);
    writeBandModeCountCells(sys, 7);
    setColours(sys, pair4);
    writeAt(sys, sys.log.bandModeMarker.row, sys.log.bandModeMarker.col, "═══"_cp);
}

void showQsoTotal(System& sys) {
    recomputeQsoTotal(sys.log);
    showBoxedNumber(sys, sys.log.qsoTotal, totalRightEdge);
}

void showClaimedScore(System& sys) {
    showBoxedNumber(sys, claimedScore(sys.log, sys.stationParameters), scoreRightEdge);
}

// The five newest records, newest first, read from the end of the text: the work does
// not grow with the log.
void showRecentQsos(System& sys) {
    setColours(sys, pair5);
    for (int line = 0; line < recentQsoLines; ++line) writeAt(sys, firstQsoRow + line, 2, std::string(38, ' '));
    std::size_t e = sys.log.logText.size();
    for (int line = 0; e >= LOG_HEADER_LENGTH + QSO_RECORD_LENGTH && line < recentQsoLines; ++line) {
        drawQsoRow(sys, firstQsoRow + line, e - (QSO_RECORD_LENGTH - 1), recentQsoColumns);
        e -= QSO_RECORD_LENGTH;
    }
    setColours(sys, pair4);
}

void drawLogScreen(System& sys) {
    clearScreen(sys, pair4);
    setColours(sys, pair5);
    drawTitleLine(sys, 1, true);
    setColours(sys, pair4);
    for (int i = 0; i < static_cast<int>(std::size(logFrame)); ++i) writeAt(sys, frameTop + i, 1, logFrame[i]);
    setColours(sys, pair6);
    writeAt(sys, 3, 3, "F1");
    writeAt(sys, 3, 15, "F2");
    writeAt(sys, 3, 32, "F3");
    setColours(sys, pair4);
    writeAt(sys, 12, 15, sys.stationParameters.timeZone);
    writeAt(sys, 17, 21, lowerCase(sys.stationParameters.timeZone));
    showBandModeCounts(sys);
    showQsoTotal(sys);
    showClaimedScore(sys);
    showRecentQsos(sys);
}

LogScreenChoice enterQsos(System& sys) {
    std::string lastShown;
    drawClockIfChanged(sys, lastShown);
    writeAt(sys, keyLineRow, 1, "      ·clear call                      "_cp);
    setColours(sys, pair6);
    writeAt(sys, keyLineRow, 2, "SPACE");

    const ChoiceKey choiceKeys[] = {
        {keys::F1, LogScreenChoice::save},
        {keys::F2, LogScreenChoice::bandMode},
        {keys::F3, LogScreenChoice::logOptions},
    };
    std::string callField;
    enterReadyState(sys, callField);
    for (;;) {
        // In this loop only: during a lookup the band/mode stays the one the call was
        // checked on.
        takeRadioBandMode(sys);
        drawClockIfChanged(sys, lastShown);
        std::string key = keys::upperCase(readKey(sys));
        setColours(sys, pair5);
        placeCallCursor(sys, callField.size());
        if (key.empty()) {
            idleUntilClockChanges(sys);
            continue;
        }
        if (key == keys::Left || key == keys::Backspace) {
            if (callField.empty()) {
                playTune(sys, Tune::keyRejected);
                continue;
            }
            callField.pop_back();
            showCursor(sys, false);
            writeCallField(sys, (callField + "  ").substr(0, callFieldWidth));
            showReady(sys);
        } else if (keys::isCallCharacter(key)) {
            if (callField.size() >= callFieldWidth) {
                playTune(sys, Tune::keyRejected);
                continue;
            }
            callField += key;
            playTune(sys, Tune::acknowledge);
            showCursor(sys, false);
            writeCallField(sys, callField);
            showReady(sys);
        } else if (key == keys::Space) {
            if (callField.empty()) continue;
            showCursor(sys, false);
            playTune(sys, Tune::callCleared);
            enterReadyState(sys, callField);
        } else if (key == keys::Enter) {
            if (callField.empty()) continue;
            showCursor(sys, false);
            bool accepted = checkCallFormat(sys, callField);
            flushKeys(sys);
            if (!accepted) continue;
            lookUpAndConfirm(sys, callField, lastShown);
            enterReadyState(sys, callField);
        } else {
            for (const auto& c : choiceKeys) {
                if (key != c.key) continue;
                showCursor(sys, false);
                playTune(sys, Tune::keyAccepted);
                return c.choice;
            }
            playTune(sys, Tune::keyRejected);
        }
    }
}

Next runLogScreen(System& sys) {
    drawLogScreen(sys);
    switch (enterQsos(sys)) {
    case LogScreenChoice::save: return Next::saveFile;
    case LogScreenChoice::bandMode: return Next::bandMode;
    case LogScreenChoice::logOptions: return Next::logOptions;
    }
    return Next::mainMenu;
}

}  // namespace qx0z
