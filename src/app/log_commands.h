// The uses of the program without its screen: the entry summary of a log file, the check
// of a log file before it is sent, and its entry as a Cabrillo file. They read the file
// as LOAD FILE reads one, by the rules whose log it is, and change nothing in it.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <variant>

#include "log/log_header.h"
#include "platform/platform.h"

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

// A path or name as given, with control characters shown as "?", so that a strange name
// cannot drive the terminal it is printed on.
std::string printablePath(const std::string& path);

// The log in the file at the ordinary path `path`, read and checked as LOAD FILE does with
// `textStorage` bytes of text storage (0: the default of the rules whose log it is), by
// the rules whose log it is; or the problem, in the words of the dialog's messages with
// the reason in plain words ("FILE NOT FOUND (no such file or folder)").
std::variant<ReadLog, std::string> readLogAtPath(const std::string& path, std::size_t textStorage);

// --summary=FILE [--format=json]: the summary on `out`; a problem as one line on `err`.
int printEntrySummary(const std::string& path, bool json, std::size_t textStorage, std::ostream& out,
                      std::ostream& err);
// --check=FILE: one line per finding on `out`; a problem as one line on `err`.
int checkLogFile(const std::string& path, std::size_t textStorage, std::ostream& out, std::ostream& err);

// Exit statuses of --cabrillo besides `commandDone` and `logUnreadable`: the log holds
// no exchange (a log of the classic rules), or the file could not be written.
inline constexpr int cabrilloNotWritten = 1;

// --cabrillo=FILE LOGFILE: the entry of the log `logArgument` (a name LOAD FILE takes,
// read through `files`, or else an ordinary path) written to the ordinary path
// `outPath` as SAVE FILE writes, never over a file unless `force`; a line on `out` when
// written, a problem as one line on `err`.
int writeCabrilloFile(const std::string& outPath, const std::string& logArgument, FileSystem& files, bool force,
                      std::size_t textStorage, std::ostream& out, std::ostream& err);

}  // namespace qx0z
