// QSO RATES: QSOs in each of 24 clock hours from the first QSO's hour, and the overall rate.
#include <string_view>

#include "log/qso_rates.h"
#include "options/options_screens.h"
#include "platform/cp437.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

constexpr int firstSlotRow = 9;
constexpr int slotsPerColumn = 12;

void drawFrame(System& sys) {
    static constexpr std::string_view top[] = {
        "╔════════════════════════════════════╗"_cp,  "║             QSO RATES              ║░"_cp,
        "╟────────────────────────────────────╢░"_cp, "║     OVERALL QSO RATE(    /hr)      ║░"_cp,
        "║                                    ║░"_cp, "║             QSOs              QSOs ║░"_cp,
    };
    drawLines(sys, 3, 2, top);
    // Six lines from row 3 make this 9, the same as firstSlotRow. A seventh line in top would take
    // the row of the first slot.
    int row = 3 + static_cast<int>(std::size(top));
    while (row < firstSlotRow + slotsPerColumn) writeAt(sys, row++, 2, "║            (   )             (   ) ║░"_cp);
    writeAt(sys, row, 2, "╚════════════════════════════════════╝░"_cp);
    writeAt(sys, row + 1, 3, "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"_cp);
}

// "14:00·14:59" for each of the 24 hours, the first column for slots 1..12.
void drawHourLabels(System& sys, int hour) {
    for (int k = 0; k < hourSlotCount; ++k) {
        int row = firstSlotRow + k % slotsPerColumn;
        // Hours below 10 start one cell further right so that the colons line up: hour 14 begins
        // in column 4, hour 9 in column 5.
        int col = (k < slotsPerColumn ? 4 : 22) + (hour < 10 ? 1 : 0);
        writeAt(sys, row, col, decimal(hour) + ":00" + std::string("·"_cp));
        writeAt(sys, row, col + 6, decimal(hour) + ":59");
        // Starting at 14, slot 10 is labelled 23 and slot 11 is labelled 0; slot 13, at the head
        // of the second column, gets 2.
        hour = hour >= 23 ? 0 : hour + 1;
    }
}

// Each count centred in its "(   )" box.
void drawCounts(System& sys, const HourSlots& slots) {
    // Slots past filled keep their empty boxes instead of showing 0.
    for (int s = 0; s < slots.filled; ++s) {
        int count = slots.counts[s];
        int row = firstSlotRow + s % slotsPerColumn;
        // The first box has its three cells in columns 16 to 18. One digit goes in the middle at
        // 17, two fill 17 and 18, and three must start at 16.
        int col = (s < slotsPerColumn ? 17 : 35) - (count > 99 ? 1 : 0);
        writeAt(sys, row, col, decimal(count));
    }
}

}  // namespace

void showQsoRates(System& sys) {
    const QsoLog& log = sys.log;
    openScreen(sys, 1);
    drawFrame(sys);
    writeAt(sys, 8, 8, sys.stationParameters.timeZone);
    writeAt(sys, 8, 26, sys.stationParameters.timeZone);
    setMixedColours(sys, pair7, pair1, true);
    // Stands on row 24 while the log is counted; the key help written later on the same row covers
    // it.
    writeAt(sys, 24, 16, "WORKING !");
    setColours(sys, pair2);
    HourSlots slots = countHourSlots(log.logText, log.qsoTotal);
    // The labels depend on the first hour found by the count, so they cannot be drawn with the
    // frame.
    drawHourLabels(sys, slots.firstHour);
    setMixedColours(sys, pair5, pair2);
    drawCounts(sys, slots);
    FieldText rate = overallRateField(log.logText, log.qsoTotal);
    // With no rate to show, the blank in the frame's "(    /hr)" stays.
    if (!rate.text.empty()) writeAt(sys, 6, rate.column, rate.text);
    drawKeyHelp(sys, 24, 5, "Strike ANY key to return to LOG");
    waitForKey(sys);
    playTune(sys, Tune::keyAccepted);
}

}  // namespace qx0z
