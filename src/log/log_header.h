// The 200-character log header: the station parameters and the band/mode counters in
// fixed fields padded with "x", and the signature that marks a text as a log.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "log/log_text.h"
#include "log/station_parameters.h"

namespace qx0z {

// What a header carries back out of a file.
struct LogHeaderValues {
    StationParameters stationParameters;
    BandModeCounts bandModeCounts{};
    friend bool operator==(const LogHeaderValues&, const LogHeaderValues&) = default;
};

// Writes the parameters and counters into their fields of `text` (positions 1 to 57 and
// 101 to 164 under the classic rules), in place; the unused fields, the signature and
// the records are left as they are. `text` holds at least the header.
void buildLogHeader(LogText& text, const StationParameters& params, const BandModeCounts& counts,
                    const RuleSet& rules = classicRules);

// The values of a header, or nothing when positions 197 to 200 of `line` are not exactly
// the rule set's signature. No other check is made. `previousPowerMultiplier` stays when
// the power class is none of the rule set's.
std::optional<LogHeaderValues> parseLogHeader(std::string_view line, int previousPowerMultiplier,
                                              const RuleSet& rules = classicRules);

// The rule set whose signature the first line of `bytes` carries; nothing for no log.
const RuleSet* ruleSetOfLogFile(std::string_view bytes);

// What a load makes of the bytes of a log file, with room for `room` characters of log
// text: the line and its header values, or why it takes nothing from the file (a line
// without the signature, or not whole records after the header, is no log; the log of
// another rule set is not read as one of these rules).
struct LogFileRead {
    enum class Problem { none, nothingToRead, tooBig, notALog, otherRules };
    Problem problem = Problem::none;
    std::string_view line;  // the log text, inside the bytes read
    LogHeaderValues header;
    std::string_view details;  // the detail records, under a rule set that has them
    const RuleSet* otherRules = nullptr;  // whose log it is, for Problem::otherRules
};
LogFileRead readLogFileBytes(std::string_view bytes, std::size_t room, int previousPowerMultiplier,
                             const RuleSet& rules = classicRules);

// The log as a successful load leaves it: `line` as the text, the header's counters, the
// details, and the band/mode back at the rule set's first (40 m SSB) with its marker.
QsoLog logFromLoadedLine(LogText line, const BandModeCounts& counts, const RuleSet& rules = classicRules,
                         std::string details = {});

}  // namespace qx0z
