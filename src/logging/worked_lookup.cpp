// The search behind the dupe check: one linear scan of the log text per lookup.
#include "logging/worked_lookup.h"

namespace qx0z {

namespace {

// Two characters of the text; a record cut short reads as blanks, never past the end.
std::string twoChars(const LogText& text, std::size_t pos) {
    std::string out(slice(text, pos, 2));
    out.resize(2, ' ');
    return out;
}

}  // namespace

void addWorkedEntry(WorkedLookup& lookup, const LogText& text, std::size_t q, const BandModeLabels& labels) {
    auto& entries = lookup.workedEntries;
    if (lookup.dupeSlot > workedLines) {
        entries.replace(2 * workedLineLength, workedLineLength, entries, 3 * workedLineLength, workedLineLength);
        lookup.dupeSlot = workedLines;
    }
    if (lookup.dupeSlot > 0) ++lookup.dupeSlot;
    std::string line = " wrkd " + twoChars(text, q + 15) + ":" + twoChars(text, q + 17) + " " + labels.band +
                       labels.mode + " ";
    entries = (line + entries).substr(0, workedLineLength * workedLines);
}

WorkedLookup lookUpWorked(const LogText& text, std::string_view call, char currentBandMode, BandModeLabels& labels) {
    WorkedLookup lookup;
    const std::string onThisBandMode = currentBandMode + (">" + std::string(call) + "<");
    std::size_t start = firstRecord;
    for (;;) {
        std::size_t q = findCall(text, call, start);
        if (q < firstRecord) break;
        ++lookup.workedCount;
        labels.lookup(charAt(text, q - 1));
        if (slice(text, q - 1, onThisBandMode.size()) == onThisBandMode) lookup.dupeSlot = 1;
        addWorkedEntry(lookup, text, q, labels);
        start = q + 1;
    }
    return lookup;
}

}  // namespace qx0z
