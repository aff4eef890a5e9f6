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

// The line that refuses to start, and the one that goes on with --takeover.
std::string nameInUseRefusal(std::string_view station, long long secondsAgo);
std::string takeoverNotice(std::string_view station, long long secondsAgo);

}  // namespace qx0z
