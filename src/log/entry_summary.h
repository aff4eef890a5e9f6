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

// The labels of the bonus claims in index order, as the PARAMETERS screen shows them.
extern const std::array<std::string_view, bonusClaimCount> bonusClaimLabels;

struct EntrySummary {
    // Texts as the log holds them: CP437 bytes.
    std::string ownCall, contestYear, category, powerClass;
    int powerMultiplier = 0;
    BandModeCounts bandModeCounts{};
    long long phoneQsos = 0;  // SSB: codes A, C, ..., O
    long long cwQsos = 0;     // codes B, D, ..., P
    long long qsoPoints = 0;  // multiplier x (phone + 2 x CW)
    std::array<int, bonusClaimCount> bonusClaims{};  // points; 0 is not claimed
    long long bonusPoints = 0;                       // the claims' sum, unmultiplied
    long long claimedScore = 0;                      // QSO points + bonus points
};

// The one computation of the score: the LOG screen shows its `claimedScore`. The stored
// bonus total is not used; the ten claims are added one by one.
EntrySummary entrySummary(const BandModeCounts& counts, const StationParameters& params);

// Power multiplier x (SSB QSOs + 2 x CW QSOs) + the ten bonus claims, unmultiplied.
inline long long claimedScore(const QsoLog& log, const StationParameters& params) {
    return entrySummary(log.bandModeCounts, params).claimedScore;
}

// The summary for a reader: UTF-8, lines ended by LF.
std::string entrySummaryText(const EntrySummary& summary);
// The same figures as one JSON object (UTF-8, ended by LF).
std::string entrySummaryJson(const EntrySummary& summary);

}  // namespace qx0z
