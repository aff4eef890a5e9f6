// The uses of the program without its screen: the entry summary of a log file and the
// check of a log file before it is sent. Both read the file as LOAD FILE reads one and
// change nothing.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <variant>

#include "log/log_header.h"

namespace qx0z {

// Exit statuses. The summary gives `commandDone` or `logUnreadable`; the check
// `commandDone` (nothing found), `logHasFindings` or `logUnreadable`.
inline constexpr int commandDone = 0;
inline constexpr int logHasFindings = 1;
inline constexpr int logUnreadable = 2;

struct ReadLog {
    LogText text;
    LogHeaderValues header;
    const RuleSet* rules = &classicRules;  // whose log it is
    std::string details;
};

// The log in the file at the ordinary path `path`, read and checked as LOAD FILE does with
// `textStorage` bytes of text storage (0: the default of the rules whose log it is), by
// the rules whose log it is; or the problem, in the words of the dialog's messages
// ("FILE NOT FOUND", "BAD FILE", ...).
std::variant<ReadLog, std::string> readLogAtPath(const std::string& path, std::size_t textStorage);

// --summary=FILE [--format=json]: the summary on `out`; a problem as one line on `err`.
int printEntrySummary(const std::string& path, bool json, std::size_t textStorage, std::ostream& out,
                      std::ostream& err);
// --check=FILE: one line per finding on `out`; a problem as one line on `err`.
int checkLogFile(const std::string& path, std::size_t textStorage, std::ostream& out, std::ostream& err);

}  // namespace qx0z
