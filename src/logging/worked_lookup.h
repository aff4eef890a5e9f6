// The dupe check's search of the log: every earlier QSO with a call, as the four
// "wrkd" lines of the result box, and whether one of them is on the current band/mode.
#pragma once

#include <string>
#include <string_view>

#include <vector>

#include "log/club_index.h"
#include "log/log_text.h"

namespace qx0z {

inline constexpr int workedLineLength = 19;
inline constexpr int workedLines = 4;

struct WorkedLookup {
    // Four lines of 19 characters, newest first.
    std::string workedEntries = std::string(workedLineLength * workedLines, ' ');
    int workedCount = 0;
    // 0: no QSO on the current band/mode; otherwise 1 + the line that shows it.
    int dupeSlot = 0;
};

// Puts the QSO whose ">" stands at `q` in front of the lines. Once the dupe has moved
// down to the last line it stays there, so it never drops out of view.
void addWorkedEntry(WorkedLookup& lookup, const LogText& text, std::size_t q, const BandModeLabels& labels);

// Searches the records, oldest first, for ">" + call + "<". `labels` ends holding the
// labels of the last hit, as the shared labels do after a lookup.
WorkedLookup lookUpWorked(const LogText& text, std::string_view call, char currentBandMode, BandModeLabels& labels,
                          const RuleSet& rules = classicRules);

// The same lookup over the own log and the other stations' QSOs with the call (`club`,
// in the stream's order): one list ordered by time, the club's lines naming their station
// where the own ones say "wrkd", and the count taking in the club's QSOs.
WorkedLookup lookUpWorkedInClub(const LogText& text, std::string_view call, char currentBandMode,
                                BandModeLabels& labels, const std::vector<ClubQso>& club, int nowMinutes,
                                const RuleSet& rules = classicRules);

}  // namespace qx0z
