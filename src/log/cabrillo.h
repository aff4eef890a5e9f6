// The entry in Cabrillo 3.0: the header the organiser asks for, from the station
// parameters and the claimed score, and one QSO: line per QSO with its frequency or band,
// mode, UTC date and time and the exchanges sent and received; CR LF line ends. The QSOs
// come as a list, from a log file or from wherever else a log of the rule set is kept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "log/log_text.h"
#include "log/qso_details.h"
#include "log/station_parameters.h"

namespace qx0z {

struct CabrilloQso {
    char code = 0;     // the band/mode code of the rule set
    std::string call;
    std::string hhmm;  // UTC
    QsoDetail detail;  // the date, the exchange received and the frequency
    friend bool operator==(const CabrilloQso&, const CabrilloQso&) = default;
};

// The QSOs of a log text and its details, in their order.
std::vector<CabrilloQso> cabrilloQsos(const LogText& text, std::string_view details, const RuleSet& rules);

// The whole file. `createdBy` names the program that wrote it.
std::string cabrilloLog(const RuleSet& rules, const StationParameters& station, const std::vector<CabrilloQso>& qsos,
                        long long claimedScore, std::string_view createdBy);

}  // namespace qx0z
