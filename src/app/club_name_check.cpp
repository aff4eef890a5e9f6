// The lines that say a station's name is in use elsewhere.
#include "app/club_name_check.h"

namespace qx0z {

std::string nameInUse(std::string_view station, long long secondsAgo) {
    return "station " + std::string(station) + " is in use on another laptop (heard " + std::to_string(secondsAgo) +
           " s ago)";
}

std::string takeoverNotice(std::string_view station, long long secondsAgo) {
    return "qx0z: " + nameInUse(station, secondsAgo) + "; --takeover: going on as " + std::string(station) +
           " here all the same";
}

}  // namespace qx0z
