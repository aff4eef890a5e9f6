// What the club's stream gives back to a station: the club's log written as a log file
// (--club-log), and the own log rebuilt on a spare laptop that takes a station over.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/recovery.h"
#include "log/club_log.h"
#include "log/club_message.h"
#include "platform/stream_reading.h"
#include "ui/system.h"

namespace qx0z {

// The program's exit statuses beyond 0 (done), 1 (failed) and 2 (the command line).
inline constexpr int exitDupesLeftOut = 3;  // the club's log was written without its dupes
inline constexpr int exitTooManyQsos = 4;   // more QSOs than a log file can number: nothing written
inline constexpr int exitNameInUse = 5;     // another laptop used the station's name lately

// How long the club's stream is read at most before the club's log or a start goes on.
inline constexpr int streamReadingLimitMs = 15000;

// The club's messages among the news, in the stream's order.
std::vector<ClubMessage> clubMessages(const std::vector<StreamNews>& news);

// --club-log: the club's log from a reading of the whole stream, with the header of
// `station`, written to `path` (never over a file unless `force`); the dupes left out one
// line each on `out`, every refusal on `err`. Returns the exit status.
int writeClubLog(const StreamReading& reading, std::string_view station, const std::string& path, bool force,
                 std::FILE* out, std::FILE* err);

// Seconds since the stream stored the newest message of `station`, when that was less
// than a minute before `nowNs` (ns since 1970); read before this program said anything,
// every such message comes from another program.
std::optional<long long> nameHeardAgo(const std::vector<StreamNews>& news, std::string_view station,
                                      std::int64_t nowNs);

// The own log and parameters back from the stream, when it holds QSOs of the station and
// the own log holds none; a new journal begins with them. What to tell the operator.
Recovery restoreFromStream(System& sys, const StationFromStream& station);

}  // namespace qx0z
