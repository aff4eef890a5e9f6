// The search behind the dupe check: one linear scan of the log text per lookup.
#include "logging/worked_lookup.h"

#include "log/club_worked.h"

namespace qx0z {

namespace {

// Two characters of the text; a record cut short reads as blanks, never past the end.
std::string twoChars(const LogText& text, std::size_t pos) {
    std::string out(slice(text, pos, 2));
    out.resize(2, ' ');
    return out;
}

// Puts one built line in front, keeping the dupe in view as addWorkedEntry says.
void pushWorkedLine(WorkedLookup& lookup, const std::string& line) {
    auto& entries = lookup.workedEntries;
    if (lookup.dupeSlot > workedLines) {
        entries.replace(2 * workedLineLength, workedLineLength, entries, 3 * workedLineLength, workedLineLength);
        lookup.dupeSlot = workedLines;
    }
    if (lookup.dupeSlot > 0) ++lookup.dupeSlot;
    entries = (line + entries).substr(0, workedLineLength * workedLines);
}

}  // namespace

void addWorkedEntry(WorkedLookup& lookup, const LogText& text, std::size_t q, const BandModeLabels& labels) {
    pushWorkedLine(lookup, " wrkd " + twoChars(text, q + 15) + ":" + twoChars(text, q + 17) + " " + labels.band +
                               labels.mode + " ");
}

WorkedLookup lookUpWorked(const LogText& text, std::string_view call, char currentBandMode, BandModeLabels& labels,
                          const RuleSet& rules) {
    WorkedLookup lookup;
    const std::string onThisBandMode = currentBandMode + (">" + std::string(call) + "<");
    std::size_t start = firstRecord;
    for (;;) {
        std::size_t q = findCall(text, call, start);
        if (q < firstRecord) break;
        ++lookup.workedCount;
        labels.lookup(charAt(text, q - 1), rules);
        if (slice(text, q - 1, onThisBandMode.size()) == onThisBandMode) lookup.dupeSlot = 1;
        addWorkedEntry(lookup, text, q, labels);
        start = q + 1;
    }
    return lookup;
}

WorkedLookup lookUpWorkedInClub(const LogText& text, std::string_view call, char currentBandMode,
                                BandModeLabels& labels, const std::vector<ClubQso>& club, int nowMinutes,
                                const RuleSet& rules) {
    std::vector<WorkedHit> own;
    for (std::size_t q = findCall(text, call, firstRecord); q >= firstRecord; q = findCall(text, call, q + 1))
        own.push_back(WorkedHit{std::string(ownWorkedLead), charAt(text, q - 1), twoChars(text, q + 15) + twoChars(text, q + 17)});
    std::vector<WorkedHit> others;
    others.reserve(club.size());
    for (const ClubQso& q : club) others.push_back(WorkedHit{clubWorkedLead(q.station), q.code, q.hhmm});

    WorkedLookup lookup;
    for (const WorkedHit& hit : mergeWorked(own, std::move(others), nowMinutes)) {
        ++lookup.workedCount;
        labels.lookup(hit.code, rules);
        if (hit.code == currentBandMode) lookup.dupeSlot = 1;
        pushWorkedLine(lookup, hit.lead + hit.hhmm.substr(0, 2) + ":" + hit.hhmm.substr(2, 2) + " " + labels.band +
                                   labels.mode + " ");
    }
    return lookup;
}

}  // namespace qx0z
