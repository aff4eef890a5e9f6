// The LOG screen: the frame with the band/mode grid and running score, and the QSO
// entry loop with its lookup and confirmation.
#include "logging/log_screen.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "log/club_worked.h"
#include "log/qso_details.h"
#include "logging/call_format.h"
#include "logging/log_layout.h"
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

// Screen cells of the form; the rows come from the layout (logging/log_layout.h).
constexpr int callCol = 7, callFieldWidth = 9;
constexpr int connectorCol = 16, messageCol = 19, boxCol = 18;
constexpr int keyLineRow = 24;
constexpr int zoneCol = 15, clockCol = 19, listZoneCol = 21;
constexpr int totalRightEdge = 10, scoreRightEdge = 37, numberWidth = 4;
constexpr QsoRowColumns recentQsoColumns{[](int number) { return number > 99 ? 4 : 5; }, 10, 20, 23, 29, 35};

LogLayout layoutOf(const System& sys) { return logLayoutFor(sys.rules); }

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
    writeAt(sys, layoutOf(sys).statsRow, clockCol, hhmm);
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
    const int row = layoutOf(sys).statsRow;
    setColours(sys, pair5);
    writeAt(sys, row, rightEdge - numberWidth + 1, "    ");
    if (value > 0) writeAt(sys, row, rightAlignedStart(value, rightEdge, numberWidth), lastDigits(value, numberWidth));
    setColours(sys, pair4);
}

void writeCallField(System& sys, std::string_view text) {
    setColours(sys, pair5);
    writeAt(sys, layoutOf(sys).callRow, callCol, text);
}

// The message box back to READY and the connector pointing at the call field.
void showReady(System& sys) {
    const int callRow = layoutOf(sys).callRow;
    setColours(sys, pair5);
    writeAt(sys, callRow, messageCol, readyMessage);
    setColours(sys, pair4);
    writeAt(sys, callRow, connectorCol, connectorToField);
}

// The cursor waits after the last character, or on the ninth when the field is full.
// Placed only when it moved, so an idle screen stays unchanged between polls.
void placeCallCursor(System& sys, std::size_t length) {
    const int callRow = layoutOf(sys).callRow;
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

// The result box's nine rows from `top`: where a row crosses the rule over the recent
// QSOs or the frame's bottom its sides join them; a top line under the stats boxes joins
// their sides.
void drawResultBox(System& sys) {
    const LogLayout l = layoutOf(sys);
    const int top = l.boxTop;
    setColours(sys, pair4);
    showCursor(sys, false);
    writeAt(sys, top, boxCol, top == l.statsRow + 1 ? "╔═════╧════════╧════╗"_cp : "╔═══════════════════╗"_cp);
    writeAt(sys, top + 1, connectorCol, "├►║                   ║"_cp);
    writeAt(sys, top + 2, boxCol, "╟───────────────────╢"_cp);
    for (int row = top + 3; row <= top + 7; ++row)
        writeAt(sys, row, boxCol, row == l.listHeaderRow ? "╢                   ╟"_cp : "║                   ║"_cp);
    writeAt(sys, top + 8, boxCol, top + 8 == logFrameBottom ? "╩═══════════════════╩"_cp : "╚═══════════════════╝"_cp);
}

void showDupeResult(System& sys, const WorkedLookup& lookup) {
    const LogLayout l = layoutOf(sys);
    const int firstWorkedRow = l.boxTop + 3;
    setColours(sys, pair5);
    if (lookup.workedCount < 1) writeAt(sys, firstWorkedRow + 2, messageCol, "  N E W   C A L L  ");
    if (lookup.workedCount > 0) {
        // Slot 2 blinks in the first worked line, 3 in the second, 4 in the third; beyond
        // that the dupe holds the fourth.
        int dupeRow = firstWorkedRow - 2 + std::min(lookup.dupeSlot, workedLines + 1);
        for (int line = 0; line < workedLines; ++line) {
            int row = firstWorkedRow + line;
            setColours(sys, pair5, lookup.dupeSlot > 0 && row == dupeRow ? Look::blink : Look::plain);
            std::string_view entries = lookup.workedEntries;
            writeAt(sys, row, messageCol, entries.substr(line * workedLineLength, workedLineLength));
        }
        setColours(sys, pair5);
    }
    if (lookup.workedCount > 4)
        writeAt(sys, firstWorkedRow + workedLines, messageCol, " (worked " + decimal(lookup.workedCount) + " times) ");
    if (lookup.dupeSlot > 0) {
        playTune(sys, Tune::dupe);
        writeAt(sys, l.callRow, messageCol, std::string(19, ' '));
        setColours(sys, pair6, Look::blink);
        writeAt(sys, l.callRow, messageCol + 1, ">>>> D U P E <<<<");
        setColours(sys, pair4);
        writeAt(sys, keyLineRow, 18, std::string(22, ' '));
    } else {
        playTune(sys, Tune::success);
        writeAt(sys, l.callRow, messageCol, " ∙∙∙ OK TO QSO ∙∙∙ "_cp);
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
// Under a rule set with details the QSO keeps its date, the exchange and the radio's
// frequency beside its record.
void logQso(System& sys, std::string_view call, const Exchange& exchange = {}) {
    bool recorded = false;
    if (sys.rules.detailLength == 0) {
        recorded = recordQso(sys, call);
    } else {
        // The date and the time of one moment, also when midnight passes between them.
        std::string date = sys.platform.date(), time = sys.platform.timeOfDay();
        if (std::string again = sys.platform.date(); again != date) {
            date = again;
            time = sys.platform.timeOfDay();
        }
        QsoDetail detail{date, exchange.qsoClass, exchange.section, std::nullopt};
        if (sys.radioTunedCode == sys.log.currentBandMode) detail.kilohertz = (sys.radioTunedHertz + 500) / 1000;
        recorded = recordQso(sys, call, detailRecord(detail), time);
    }
    if (!recorded) throw PlatformError(outOfTextStorage);
    showBandModeCounts(sys);
    showQsoTotal(sys);
    showClaimedScore(sys);
}

// The frame again where the result box stood, with the zone over the time column.
void restoreForm(System& sys) {
    const LogLayout l = layoutOf(sys);
    const std::vector<std::string> frame = logFrameRows(sys.rules);
    setColours(sys, pair4);
    showCursor(sys, false);
    for (int row = l.boxTop; row <= l.boxTop + 8; ++row) {
        if (row == l.callRow)
            writeAt(sys, row, connectorCol, "│◄┤                   │"_cp);
        else
            writeAt(sys, row, boxCol,
                    std::string_view(frame[static_cast<std::size_t>(row - logFrameTop)]).substr(boxCol - 1, 21));
    }
    writeAt(sys, l.listHeaderRow, listZoneCol, lowerCase(sys.stationParameters.timeZone));
    showRecentQsos(sys);
}

// The exchange received, typed after the lookup of a call that may be logged, under a
// rule set with an exchange: the class and the section, blanks between them or not.
struct ExchangeEntry {
    std::string typed;
    bool refused = false;  // a refusal stands in the message box
};

constexpr std::size_t exchangeFieldWidth = 9;

void writeExchangeField(System& sys, std::string_view text) {
    std::string shown(text);
    shown.resize(exchangeFieldWidth, ' ');
    setColours(sys, pair5);
    writeAt(sys, layoutOf(sys).exchangeRow, callCol, shown);
}

// As the call field's: after the last character, on the last place when full.
void placeExchangeCursor(System& sys, std::size_t length) {
    const int row = layoutOf(sys).exchangeRow;
    int col = callCol + static_cast<int>(std::min(length, exchangeFieldWidth - 1));
    const TextScreen& screen = sys.platform.screen;
    if (screen.cursorShown() && screen.cursorRow() == row && screen.cursorCol() == col) return;
    locate(sys, row, col);
    showCursor(sys, true);
}

// Takes a key of the exchange (true) or leaves it to the lookup (false). A blank goes in
// only after something, so that Space on an empty exchange still drops the call.
bool editExchange(System& sys, ExchangeEntry& entry, const std::string& key) {
    std::string& typed = entry.typed;
    if (key == keys::Left || key == keys::Backspace) {
        if (typed.empty()) {
            playTune(sys, Tune::keyRejected);
            return true;
        }
        typed.pop_back();
    } else if (key.size() == 1 &&
               (std::isalnum(static_cast<unsigned char>(key[0])) || (key == keys::Space && !typed.empty()))) {
        if (typed.size() >= exchangeFieldWidth || (key == keys::Space && typed.back() == ' ')) {
            playTune(sys, Tune::keyRejected);
            return true;
        }
        typed += key;
        playTune(sys, Tune::acknowledge);
    } else {
        return false;
    }
    showCursor(sys, false);
    writeExchangeField(sys, typed);
    if (entry.refused) {
        setColours(sys, pair5);
        writeAt(sys, layoutOf(sys).callRow, messageCol, " ∙∙∙ OK TO QSO ∙∙∙ "_cp);
        entry.refused = false;
    }
    return true;
}

// A refused exchange blinks in the message box with the warning, as a refused call does.
void showExchangeRefusal(System& sys, ExchangeVerdict verdict) {
    constexpr std::size_t messageWidth = 19;
    std::string_view text = refusalText(verdict);
    std::string message = std::string((messageWidth - text.size()) / 2, ' ') + std::string(text);
    message.resize(messageWidth, ' ');
    showCursor(sys, false);
    setColours(sys, pair5, Look::blink);
    writeAt(sys, layoutOf(sys).callRow, messageCol, message);
    setColours(sys, pair4);
    playTune(sys, Tune::warning);
}

// Enter with an accepted call: the result box, then Enter logs (unless a dupe), Space
// or Esc drop the call. Under a rule set with an exchange the exchange is typed first and
// Enter logs it once it reads. The function keys wait until this is over.
void lookUpAndConfirm(System& sys, const std::string& callField, std::string& lastShown) {
    drawResultBox(sys);
    WorkedLookup lookup =
        sys.clubIndex == nullptr
            ? lookUpWorked(sys.log.logText, callField, sys.log.currentBandMode, sys.bandModeLabels, sys.rules)
            : lookUpWorkedInClub(sys.log.logText, callField, sys.log.currentBandMode, sys.bandModeLabels,
                                 sys.clubIndex->worked(callField), minutesNow(sys), sys.rules);
    showDupeResult(sys, lookup);
    flushKeys(sys);
    const bool withExchange = sys.rules.exchange && lookup.dupeSlot == 0;
    ExchangeEntry exchange;
    for (;;) {
        drawClockIfChanged(sys, lastShown);
        if (withExchange) placeExchangeCursor(sys, exchange.typed.size());
        std::string key = keys::upperCase(readKey(sys));
        if (key.empty()) {
            idleUntilClockChanges(sys);
            continue;
        }
        if (withExchange && editExchange(sys, exchange, key)) continue;
        if (key == keys::Enter && withExchange) {
            Exchange read;
            ExchangeVerdict verdict = readExchange(exchange.typed, sys.rules, read);
            if (verdict != ExchangeVerdict::accepted) {
                showExchangeRefusal(sys, verdict);
                exchange.refused = true;
                flushKeys(sys);
                continue;
            }
            playTune(sys, Tune::keyAccepted);
            logQso(sys, callField, read);
            break;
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
    if (layoutOf(sys).exchangeRow != 0) writeExchangeField(sys, "");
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
    takeBandMode(sys, bandModeIndex(*code, sys.rules));
    showBandModeCounts(sys);
}

struct ChoiceKey {
    const std::string& key;
    LogScreenChoice choice;
};

}  // namespace

void writeBandModeCountCells(System& sys, int firstRow) {
    const int modes = sys.rules.modeCount();
    for (int k = 0; k < sys.rules.bandModeCount(); ++k) {
        int count = sys.log.bandModeCounts[static_cast<std::size_t>(k)];
        if (count <= 0) continue;
        int row = firstRow + (k % modes) * 2;
        int rightEdge = 9 + 4 * (k / modes);
        writeAt(sys, row, rightAlignedStart(count, rightEdge, 3), lastDigits(count, 3));
    }
}

void showBandModeCounts(System& sys) {
    setColours(sys, pair5);
    writeBandModeCountCells(sys, layoutOf(sys).firstCountRow());
    setColours(sys, pair4);
    writeAt(sys, sys.log.bandModeMarker.row, sys.log.bandModeMarker.col, "═══"_cp);
}

void showQsoTotal(System& sys) {
    recomputeQsoTotal(sys.log);
    showBoxedNumber(sys, sys.log.qsoTotal, totalRightEdge);
}

void showClaimedScore(System& sys) {
    showBoxedNumber(sys, claimedScore(sys.log, sys.stationParameters, sys.rules), scoreRightEdge);
}

// The newest records, as many as the list has lines (five under the classic rules),
// newest first, read from the end of the text: the work does not grow with the log.
void showRecentQsos(System& sys) {
    const LogLayout l = layoutOf(sys);
    setColours(sys, pair5);
    for (int line = 0; line < l.listLines; ++line) writeAt(sys, l.firstListRow + line, 2, std::string(38, ' '));
    std::size_t e = sys.log.logText.size();
    for (int line = 0; e >= LOG_HEADER_LENGTH + QSO_RECORD_LENGTH && line < l.listLines; ++line) {
        drawQsoRow(sys, l.firstListRow + line, e - (QSO_RECORD_LENGTH - 1), recentQsoColumns);
        e -= QSO_RECORD_LENGTH;
    }
    setColours(sys, pair4);
}

void drawLogScreen(System& sys) {
    const LogLayout l = layoutOf(sys);
    clearScreen(sys, pair4);
    setColours(sys, pair5);
    drawTitleLine(sys, 1, true);
    setColours(sys, pair4);
    const std::vector<std::string> frame = logFrameRows(sys.rules);
    for (std::size_t i = 0; i < frame.size(); ++i) writeAt(sys, logFrameTop + static_cast<int>(i), 1, frame[i]);
    setColours(sys, pair6);
    writeAt(sys, 3, 3, "F1");
    writeAt(sys, 3, 15, "F2");
    writeAt(sys, 3, 32, "F3");
    setColours(sys, pair4);
    writeAt(sys, l.statsRow, zoneCol, sys.stationParameters.timeZone);
    writeAt(sys, l.listHeaderRow, listZoneCol, lowerCase(sys.stationParameters.timeZone));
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
    // The club's presence tells the others whether the station is logging.
    struct OnLogScreen {
        System& sys;
        explicit OnLogScreen(System& s) : sys(s) { sys.onLogScreen = true; }
        ~OnLogScreen() { sys.onLogScreen = false; }
    } onLogScreen(sys);
    switch (enterQsos(sys)) {
    case LogScreenChoice::save: return Next::saveFile;
    case LogScreenChoice::bandMode: return Next::bandMode;
    case LogScreenChoice::logOptions: return Next::logOptions;
    }
    return Next::mainMenu;
}

}  // namespace qx0z
