// Whether the station's name was heard lately, and the lines that say so.
#include "app/club_name_check.h"

#include <algorithm>

#include "app/club_session.h"

namespace qx0z {

namespace {

constexpr std::int64_t nsPerSecond = 1000LL * 1000 * 1000;

}  // namespace

std::string nameInUse(std::string_view station, long long secondsAgo) {
    return "station " + std::string(station) + " is in use on another laptop (heard " + std::to_string(secondsAgo) +
           " s ago)";
}

std::optional<long long> nameHeardAgo(std::int64_t newestNs, std::int64_t nowNs) {
    if (newestNs == 0 || nowNs - newestNs >= nameInUseNs) return std::nullopt;
    return std::max<std::int64_t>(0, nowNs - newestNs) / nsPerSecond;
}

std::string takeoverNotice(std::string_view station, long long secondsAgo) {
    return "qx0z: " + nameInUse(station, secondsAgo) + "; --takeover: going on as " + std::string(station) +
           " here all the same";
}

}  // namespace qx0z
