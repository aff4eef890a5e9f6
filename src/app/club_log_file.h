// --club-log: the club's log, every station's QSOs as the whole stream holds them, written
// as a log file of the program's own format under one station's header; --cabrillo with
// --club: the same QSOs as the club's Cabrillo entry.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/stream_reading.h"
#include "log/club_log.h"

namespace qx0z {

// The club's log of `rules` from the messages of a reading, with the header of `station`,
// written to `path` (never over a file unless `force`); the dupes left out one line each
// on `out`, every refusal and every station whose messages were left out on `err`, the
// reason a stream could not be read among them. Returns the exit status. Given `trusted`
// stations (none: every station), the log holds theirs alone, and `err` names each other
// station left out and the one whose QSOs would have taken the club past what a log file
// can number: a flood of QSOs under an invented name then costs the club nothing.
int writeClubLog(const StreamReading& reading, const ClubMessages& messages, std::string_view station,
                 const std::vector<std::string>& trusted, const std::string& path, bool force, const RuleSet& rules,
                 std::FILE* out, std::FILE* err);

// The same QSOs as a Cabrillo file at `path`, under a rule set with an exchange; the dupes
// are named as the club's log names them.
int writeClubCabrillo(const StreamReading& reading, const ClubMessages& messages, std::string_view station,
                      const std::vector<std::string>& trusted, const std::string& path, bool force,
                      const RuleSet& rules, std::FILE* out, std::FILE* err);

}  // namespace qx0z
