// Logs of today's rules for the tests: QSOs with their exchange and date, and the day of
// the tests' end-to-end run (W1AW on 6 m DG and on 20 m PH).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/log_file.h"
#include "log/log_header.h"
#include "log/qso_details.h"
#include "platform/cp437.h"

namespace qx0z::test {

struct CurrentQso {
    std::string_view band, mode, call, hhmm;
    std::string_view qsoClass, section;
    std::string_view date = "20250628";
    std::optional<std::int64_t> kilohertz = std::nullopt;
};

inline char currentCode(std::string_view band, std::string_view mode) {
    for (int k = 0; k < currentRules.bandModeCount(); ++k)
        if (currentRules.bandOf(k).name == band && currentRules.modeOf(k).name == mode) return currentRules.codeOf(k);
    return '?';
}

inline QsoLog currentLog(const std::vector<CurrentQso>& qsos) {
    QsoLog log;
    log.logText = makeEmptyLogText(currentRules);
    for (const CurrentQso& q : qsos) {
        log.currentBandMode = currentCode(q.band, q.mode);
        std::string time = std::string(q.hhmm.substr(0, 2)) + ":" + std::string(q.hhmm.substr(2, 2)) + ":00";
        QsoDetail detail{std::string(q.date), std::string(q.qsoClass), std::string(q.section), q.kilohertz};
        appendQsoRecord(log, q.call, time, UINT32_MAX, detailRecord(detail));
        countQso(log, currentRules);
    }
    return log;
}

// W1XYZ, class 2A in CT, 5 W on batteries, 100 % emergency power for both transmitters
// and the W1AW message.
inline StationParameters currentStation() {
    StationParameters p = startupParameters(currentRules, 2025);
    p.ownCall = "W1XYZ";
    p.transmitters = 2;
    p.category = "A";
    p.section = "CT";
    p.powerClass = "5W-BAT";
    derivePowerMultiplier(p, currentRules);
    p.bonusClaims[0] = 200;  // EMERGENCY PWR, 2 transmitters
    p.bonusClaims[5] = 100;  // W1AW MESSAGE
    p.bonusTotal = 300;
    return p;
}

// The day of the end-to-end run: W1AW on 6 m DG (2A CT) and on 20 m PH (1D ENY), after
// midnight UTC.
inline QsoLog currentDay() {
    return currentLog({{"6m", "DG", "W1AW", "1815", "2A", "CT", "20250628", 50313},
                       {"20m", "PH", "W1AW", "0102", "1D", "ENY", "20250629"}});
}

// The bytes a save writes for `log` with `params`.
inline std::string currentFileBytes(QsoLog log, const StationParameters& params) {
    buildLogHeader(log.logText, params, log.bandModeCounts, currentRules);
    return logFileBytes(log.logText, log.details, currentRules);
}

}  // namespace qx0z::test
