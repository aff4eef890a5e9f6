// LOG CAPACITY: the storage at start-up, the share still free and the QSOs it holds.
#include <string_view>

#include "log/log_capacity.h"
#include "options/options_screens.h"
#include "platform/cp437.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

void drawFrame(System& sys) {
    static constexpr std::string_view lines[] = {
        "╔════════════════════════════════╗"_cp,  "║          LOG CAPACITY          ║░"_cp,
        "╟────────────────────────────────╢░"_cp, "║                  ┌───────────┐ ║░"_cp,
        "║ AVAILABLE MEMORY │      bytes│ ║░"_cp, "║                  └───────────┘ ║░"_cp,
        "║                       ┌──────┐ ║░"_cp, "║ % OF MEMORY REMAINING │   . %│ ║░"_cp,
        "║                       └──────┘ ║░"_cp, "║                         ┌────┐ ║░"_cp,
        "║ ESTIMATED TOTAL QSO CAP.│    │ ║░"_cp, "║                         └────┘ ║░"_cp,
        "╚════════════════════════════════╝░"_cp,  "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"_cp,
    };
    drawBox(sys, 7, 3, lines);
}

void writeField(System& sys, int row, const FieldText& field) { writeAt(sys, row, field.column, field.text); }

}  // namespace

void showLogCapacity(System& sys) {
    openScreen(sys, 5);
    drawFrame(sys);
    drawKeyHelp(sys, 22, 5, "Strike ANY key to return to LOG");
    setMixedColours(sys, pair5, pair2);
    std::int64_t capacity = estimatedQsoCapacity(sys.startupFreeSpace, sys.rules);
    writeField(sys, 11, availableMemoryField(sys.startupFreeSpace));
    writeField(sys, 14,
               remainingShareField(remainingShareTenths(capacity, freeTextSpace(sys),
                                                        sys.log.logText.size() + sys.log.details.size(), sys.rules)));
    writeField(sys, 17, qsoCapacityField(capacity));
    waitForKey(sys);
    playTune(sys, Tune::keyAccepted);
}

}  // namespace qx0z
