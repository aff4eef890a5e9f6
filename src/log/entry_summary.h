// The entry summary: what the contest's entry form asks for, figured from the counters and
// the station parameters exactly as the LOG screen figures its score, and written as
// plain UTF-8 text or as one JSON object.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "log/log_header.h"
#include "log/log_text.h"
#include "log/station_parameters.h"

namespace qx0z {

struct EntrySummary {
    const RuleSet* rules = &classicRules;
    // Texts as the log holds them: CP437 bytes.
    std::string ownCall, contestYear, category, powerClass, section;
    int transmitters = 0;
    int powerMultiplier = 0;
    BandModeCounts bandModeCounts{};
    long long phoneQsos = 0;    // SSB: codes A, C, ..., O of the classic rules
    long long cwQsos = 0;       // codes B, D, ..., P
    long long digitalQsos = 0;  // none under the classic rules
    long long qsoPoints = 0;  // multiplier x the points of the QSOs (phone + 2 x CW)
    std::array<int, maxBonusClaims> bonusClaims{};  // points; 0 is not claimed
    long long bonusPoints = 0;                       // the claims' sum, unmultiplied
    long long claimedScore = 0;                      // QSO points + bonus points
};

// The one computation of the score: the LOG screen shows its `claimedScore`. The stored
// bonus total is not used; the claims are added one by one.
EntrySummary entrySummary(const BandModeCounts& counts, const StationParameters& params,
                          const RuleSet& rules = classicRules);

// Power multiplier x the points of the QSOs (SSB 1, CW 2) + the bonus claims,
// unmultiplied.
inline long long claimedScore(const QsoLog& log, const StationParameters& params,
                              const RuleSet& rules = classicRules) {
    return entrySummary(log.bandModeCounts, params, rules).claimedScore;
}

// The summary for a reader: UTF-8, lines ended by LF.
std::string entrySummaryText(const EntrySummary& summary);
// The same figures as one JSON object (UTF-8, ended by LF).
std::string entrySummaryJson(const EntrySummary& summary);

}  // namespace qx0z
