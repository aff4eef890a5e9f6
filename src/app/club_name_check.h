// The check at start that no other laptop uses the station's name: the newest message of
// the name on the stream, heard within the last minute, means another program had it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx0z {

// Seconds from `newestNs`, when the stream last stored a message of the station (ns since
// 1970, 0: never), to `nowNs`, when that was less than a minute before.
std::optional<long long> nameHeardAgo(std::int64_t newestNs, std::int64_t nowNs);

// "station SSB1 is in use on another laptop (heard 27 s ago)": why a start is refused.
std::string nameInUse(std::string_view station, long long secondsAgo);
// The line of a start that goes on all the same with --takeover.
std::string takeoverNotice(std::string_view station, long long secondsAgo);

}  // namespace qx0z
