// The check of a log before it is sent: records that are not well formed, calls the LOG
// screen would refuse, dupes, clock jumps back and header counters that disagree with the
// records. Pure: the log's text and header values in, findings out.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "log/log_header.h"

namespace qx0z {

struct LogFinding {
    std::size_t qso;   // the record's place in the log, from 1 (as VIEW QSOs numbers it); 0: the header
    std::string text;  // UTF-8, without the QSO number
    friend bool operator==(const LogFinding&, const LogFinding&) = default;
};

// A QSO time earlier than the one before it by more than this counts as a clock set
// wrong; by this or less, as QSOs written down late.
inline constexpr int toleratedMinutesBack = 60;
// A step back of half a day or more is taken as a step forward across midnight.
inline constexpr int minutesPerHalfDay = 12 * 60;

// Findings in record order, the header's after them. `text` is a log as a load takes it
// (whole records after the header); `header` is what its header holds (the own call for
// the call check, the counters for the comparison).
// Under a rule set with details, `details` are the log's detail records.
std::vector<LogFinding> checkLog(const LogText& text, const LogHeaderValues& header,
                                 const RuleSet& rules = classicRules, std::string_view details = {});

// "QSO 12: ..." or "header: ...".
std::string findingLine(const LogFinding& finding);

}  // namespace qx0z
