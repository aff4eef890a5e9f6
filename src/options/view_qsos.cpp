// VIEW QSOs: the log ten QSOs a page, newest first, paged with Down and Up.
#include <algorithm>
#include <string_view>

#include "options/options_screens.h"
#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/qso_row.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

using Position = long;  // signed, so that a short text cannot wrap the arithmetic

constexpr Position header = LOG_HEADER_LENGTH, record = QSO_RECORD_LENGTH;

constexpr Position newestFullEnd = header + record;       // 220: the end of the oldest record
constexpr Position oldestPageEnd = header + 10 * record;  // 400: the page of records 10..1
constexpr Position pageSpan = 2 * 10 * record;            // 400: from just older than a page to ten newer than it
constexpr int firstListRow = 9, linesPerPage = 10;

void drawFrame(System& sys) {
    static constexpr std::string_view top[] = {
        "╔═══════════════════════════════════╗"_cp,  "║                                   ║░"_cp,
        "╟───────────────────────────────────╢░"_cp, "║ qso#  call             band  mode ║░"_cp,
        "║ ────  ────       ───   ────  ──── ║░"_cp,
    };
    drawLines(sys, 4, 2, top);
    int row = 4 + static_cast<int>(std::size(top));
    while (row < firstListRow + linesPerPage) writeAt(sys, row++, 2, "║                                   ║░"_cp);
    writeAt(sys, 19, 2, "╟───────────────────────────────────╢░"_cp);
    writeAt(sys, 20, 2, "║  ·view PREV            ·view NEXT ║░"_cp);
    writeAt(sys, 21, 2, "╚═══════════════════════════════════╝░"_cp);
    writeAt(sys, 22, 3, "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"_cp);
}

void drawHeadings(System& sys) {
    writeAt(sys, 7, 21, lowerCase(sys.stationParameters.timeZone));
    int total = sys.log.qsoTotal;
    int col = total < 100 ? 14 : total < 1000 ? 13 : 12;
    writeAt(sys, 5, col, "VIEW (" + decimal(total) + ") QSOs");
    writeAt(sys, 20, 4, "↓"_cp);
    writeAt(sys, 20, 26, "↑"_cp);
    drawKeyHelp(sys, 24, 2, "F1·return to LOG"_cp);
    drawKeyHelp(sys, 24, 24, "F3·go to DEL QSO"_cp);
}

constexpr QsoRowColumns listColumns{[](int number) { return number > 99 ? 4 : 5; }, 10, 20, 23, 28, 33};

// One record, found by the position of its last character.
void listRecord(System& sys, int row, Position end) {
    drawQsoRow(sys, row, static_cast<std::size_t>(end - (record - 1)), listColumns);
}

// Lists up to ten records back from `pageEnd`, which ends just older than the page.
void drawPage(System& sys, Position& pageEnd) {
    setMixedColours(sys, pair5, pair2);
    if (pageEnd >= newestFullEnd) {
        for (int line = 0; line < linesPerPage; ++line) writeAt(sys, firstListRow + line, 3, std::string(35, ' '));
        for (int line = 0; pageEnd >= newestFullEnd && line < linesPerPage; ++line) {
            listRecord(sys, firstListRow + line, pageEnd);
            pageEnd -= record;
        }
    }
    flushKeys(sys);
}

}  // namespace

ListingRequest viewQsos(System& sys) {
    openScreen(sys, 2);
    drawFrame(sys);
    drawHeadings(sys);
    const Position length = static_cast<Position>(sys.log.logText.size());
    Position pageEnd = length;
    drawPage(sys, pageEnd);
    for (;;) {
        std::string key = nextKey(sys);
        if (key == keys::Down) {
            if (pageEnd < newestFullEnd) {
                playTune(sys, Tune::keyRejected);
                continue;
            }
            // The last page always holds the ten oldest records, some of them repeated.
            pageEnd = std::max(pageEnd, oldestPageEnd);
            playTune(sys, Tune::acknowledge);
            drawPage(sys, pageEnd);
        } else if (key == keys::Up) {
            if (pageEnd >= length - header) {
                playTune(sys, Tune::keyRejected);
                continue;
            }
            pageEnd = std::min(pageEnd + pageSpan, length);
            playTune(sys, Tune::acknowledge);
            drawPage(sys, pageEnd);
        } else if (key == keys::Esc) {
            return ListingRequest::logScreen;
        } else if (key == keys::F1) {
            playTune(sys, Tune::keyAccepted);
            return ListingRequest::logScreen;
        } else if (key == keys::F3) {
            playTune(sys, Tune::keyAccepted);
            return ListingRequest::otherListing;
        } else {
            playTune(sys, Tune::keyRejected);
        }
    }
}

}  // namespace qx0z
