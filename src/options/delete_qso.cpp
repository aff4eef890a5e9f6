// DELETE QSO: steps through the QSOs from the newest, and removes one after a second F10.
#include <optional>
#include <string_view>

#include "log/remove_record.h"
#include "options/options_screens.h"
#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/qso_row.h"
#include "ui/screen.h"
#include "ui/state_changes.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

using Position = long;  // signed, so that a short text cannot wrap the arithmetic

constexpr Position header = LOG_HEADER_LENGTH, record = QSO_RECORD_LENGTH;
// Positions in the log text count from 1, so the first record after the 200 characters of the
// header starts at 201, and a record's last character is at its start + record - 1.
constexpr Position oldestRecord = header + 1;  // 201
constexpr int qsoRow = 11;
const std::string blankLine(35, ' ');
const std::string blankQso(31, ' ');

constexpr std::string_view boxTop = "╔═══════════════════════════════╗"_cp;
constexpr std::string_view boxMiddle = "║                               ║"_cp;
constexpr std::string_view boxBottom = "╚═══════════════════════════════╝"_cp;

Position logLength(const System& sys) { return static_cast<Position>(sys.log.logText.size()); }

void drawFrame(System& sys) {
    static constexpr std::string_view lines[] = {
        "╔═══════════════════════════════════╗"_cp,  "║            DELETE QSO             ║░"_cp,
        "╟───────────────────────────────────╢░"_cp, "║                                   ║░"_cp,
        "║  qso#  call            band mode  ║░"_cp, "║ ╔═══════════════════════════════╗ ║░"_cp,
        "║ ║                               ║ ║░"_cp, "║ ╚═══════════════════════════════╝ ║░"_cp,
        "║                                   ║░"_cp, "╟───────────────────────────────────╢░"_cp,
        "║                                   ║░"_cp, "║                                   ║░"_cp,
        "║                                   ║░"_cp, "╚═══════════════════════════════════╝░"_cp,
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"_cp,
    };
    drawBox(sys, 5, 2, lines);
    // The heading row leaves columns 15 to 26 free between "call" and "band"; the zone is a
    // station setting, so it cannot be part of the constant frame.
    writeAt(sys, 9, 22, lowerCase(sys.stationParameters.timeZone));
}

void drawKeyLine(System& sys) {
    drawKeyHelp(sys, 22, 2, "F1·return to LOG"_cp);
    drawKeyHelp(sys, 22, 22, "F3·go to VIEW QSOs"_cp);
}

// Rows 15 to 17 of the lower box, in pair2.
void drawMessage(System& sys, std::string_view first, std::string_view second, std::string_view third) {
    setColours(sys, pair2);
    writeAt(sys, 15, 3, first);
    writeAt(sys, 16, 3, second);
    writeAt(sys, 17, 3, third);
}

// Row 11 gets just its two sides, so the QSO on show stays readable when a deletion is aborted.
void drawSteadyBox(System& sys) {
    setColours(sys, pair2);
    writeAt(sys, 10, 4, boxTop);
    writeAt(sys, 11, 4, "║"_cp);
    writeAt(sys, 11, 36, "║"_cp);
    writeAt(sys, 12, 4, boxBottom);
}

// Keeps the number under "qso#", columns 5 to 8: 7 starts in column 7, 42 and 123 in column 6,
// 1234 in column 5.
constexpr QsoRowColumns selectedColumns{[](int number) { return number > 999 ? 5 : number > 9 ? 6 : 7; },
                                        11, 21, 24, 28, 32};

void showSelected(System& sys, Position selected) {
    setMixedColours(sys, pair5, pair2);
    // Without blanking, a step from QSO 1000 to 999 would leave the old "1" in column 5, since 999
    // starts in column 6.
    writeAt(sys, qsoRow, 5, blankQso);
    drawQsoRow(sys, qsoRow, static_cast<std::size_t>(selected), selectedColumns);
}

// Esc, F1 and F3 end the screen; any other key there plays the rejection.
std::optional<ListingRequest> leavingKey(System& sys, const std::string& key) {
    // Esc leads to the same place as F1, but without the tune.
    if (key == keys::Esc) return ListingRequest::logScreen;
    if (key == keys::F1 || key == keys::F3) {
        playTune(sys, Tune::keyAccepted);
        return key == keys::F1 ? ListingRequest::logScreen : ListingRequest::otherListing;
    }
    // Nothing is played here: the callers try their own keys as well and play the rejection
    // themselves.
    return std::nullopt;
}

ListingRequest showEmptyLog(System& sys) {
    drawMessage(sys, blankLine, "      LOG IS EMPTY .. NO QSOs      ", blankLine);
    drawKeyLine(sys);
    setColours(sys, pair2);
    flushKeys(sys);
    for (;;) {
        std::string key = nextKey(sys);
        if (auto request = leavingKey(sys, key)) return *request;
        playTune(sys, Tune::keyRejected);
    }
}

// Up and Down step through the records until F10 (nullopt) or a key that leaves.
std::optional<ListingRequest> select(System& sys, Position& selected) {
    // `selected` belongs to deleteQso and is changed in place, so the choice outlives this call
    // and is still there after an aborted deletion.
    setColours(sys, pair2);
    writeAt(sys, 15, 4, "↓·select PREV       ↑·select NEXT"_cp);
    writeAt(sys, 16, 3, blankLine);
    writeAt(sys, 17, 3, "          F10·DELETE QSO           "_cp);
    drawKeyLine(sys);
    showSelected(sys, selected);
    flushKeys(sys);
    for (;;) {
        std::string key = nextKey(sys);
        if (key == keys::Up || key == keys::Down) {
            bool up = key == keys::Up;
            selected += up ? record : -record;
            // Up moves to newer records, towards the end of the text. With two QSOs the newest
            // starts at 201 + record; another Up gives 201 + 2 x record, whose end lies past the
            // text, and the clamp returns to 201 + record. Down from 201 falls below oldestRecord
            // and returns to 201.
            bool pastEnd = up ? selected + record - 1 > logLength(sys) : selected < oldestRecord;
            if (pastEnd) {
                selected = up ? logLength(sys) - (record - 1) : oldestRecord;
                playTune(sys, Tune::keyRejected);
            } else {
                playTune(sys, Tune::acknowledge);
            }
            // Shown even when the step was refused: in a log whose length is no whole
            // number of records the clamp lands on another record, and the one on show
            // must be the one that F10 removes.
            showSelected(sys, selected);
        } else if (key == keys::F10) {
            return std::nullopt;
        } else if (auto request = leavingKey(sys, key)) {
            return request;
        } else {
            playTune(sys, Tune::keyRejected);
        }
    }
}

// ARE YOU SURE ?: true for the second F10, false for Esc.
bool confirmed(System& sys) {
    setColours(sys, pair2, Look::blink);
    // Blinks every second cell of the border, columns 5, 7 and so on to 35; the cells between keep
    // the steady border drawn earlier.
    for (int col = 5; col <= 35; col += 2) {
        writeAt(sys, 10, col, "═"_cp);
        writeAt(sys, 12, col, "═"_cp);
    }
    writeAt(sys, 11, 4, "║"_cp);
    writeAt(sys, 11, 36, "║"_cp);
    writeAt(sys, 15, 3, "          ARE YOU SURE ?           ");
    setColours(sys, pair2);
    writeAt(sys, 17, 3, " ESC·abort          F10·DELETE QSO "_cp);
    setMixedColours(sys, pair7, pair1);
    // F1 and F3 are not taken during the question, so their help is wiped; select draws it again
    // after Esc.
    writeAt(sys, 22, 1, std::string(39, ' '));
    playTune(sys, Tune::warning);
    // Keys typed ahead are dropped, so that an F10 pressed twice in haste does not answer the
    // question.
    flushKeys(sys);
    for (;;) {
        std::string key = nextKey(sys);
        if (key == keys::Esc) {
            // select does not draw the small box, so the blinking has to be ended here. After F10,
            // deleteSelected redraws the box itself.
            drawSteadyBox(sys);
            return false;
        }
        if (key == keys::F10) return true;
        playTune(sys, Tune::keyRejected);
    }
}

void deleteSelected(System& sys, Position selected) {
    setColours(sys, pair2);
    writeAt(sys, 10, 4, boxTop);
    // Unlike drawSteadyBox, this also clears the QSO from the row, to make room for the messages.
    writeAt(sys, 11, 4, boxMiddle);
    writeAt(sys, 12, 4, boxBottom);
    setMixedColours(sys, pair5, pair2, true);
    writeAt(sys, qsoRow, 16, "WORKING !");
    // Drawn ahead of the removal, so that the notice is up while it runs.
    drawMessage(sys, blankLine, "            Please wait            ", blankLine);
    removeQso(sys, static_cast<std::size_t>(selected));
    playTune(sys, Tune::success);
    setMixedColours(sys, pair5, pair2);
    writeAt(sys, qsoRow, 7, "- - -  D E L E T E D  - - -");
    drawMessage(sys, blankLine, "       F2·SELECT ANOTHER QSO       "_cp, blankLine);
    drawKeyLine(sys);
}

// After a deletion: F2 goes back to the selection (nullopt), Esc, F1 and F3 leave.
std::optional<ListingRequest> afterDeletion(System& sys, Position& selected) {
    flushKeys(sys);
    for (;;) {
        std::string key = nextKey(sys);
        if (key == keys::F2) {
            playTune(sys, Tune::keyAccepted);
            setColours(sys, pair2);
            writeAt(sys, qsoRow, 5, blankQso);
            // Deleting the newest QSO leaves `selected` just past the shortened text. Of two QSOs
            // the second started at 201 + record; the text now ends at 200 + record, and the clamp
            // gives 201. After an older QSO, the position still holds a record and is kept.
            if (selected + record - 1 > logLength(sys)) selected = logLength(sys) - (record - 1);
            return std::nullopt;
        }
        if (auto request = leavingKey(sys, key)) return request;
        playTune(sys, Tune::keyRejected);
    }
}

}  // namespace

ListingRequest deleteQso(System& sys) {
    openScreen(sys, 3);
    drawFrame(sys);
    // Starts on the newest QSO, the last `record` characters of the text.
    Position selected = logLength(sys) - (record - 1);
    for (;;) {
        setColours(sys, pair2);
        // Tested on each pass, as a deletion may have taken the last QSO: the length is then 200
        // and `selected` is 201 - record, inside the header.
        if (logLength(sys) < header + record || selected <= header) return showEmptyLog(sys);
        if (auto request = select(sys, selected)) return *request;
        // After Esc the same QSO is offered again, with the prompts redrawn by select.
        if (!confirmed(sys)) continue;
        deleteSelected(sys, selected);
        if (auto request = afterDeletion(sys, selected)) return *request;
    }
}

}  // namespace qx0z
