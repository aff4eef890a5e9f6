// The lines of the check at start that no other laptop uses the station's name (its live
// presence, app/club_presence.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx0z {

// "station SSB1 is in use on another laptop (heard 27 s ago)": why a start is refused.
std::string nameInUse(std::string_view station, long long secondsAgo);
// The line of a start that goes on all the same with --takeover.
std::string takeoverNotice(std::string_view station, long long secondsAgo);

}  // namespace qx0z
