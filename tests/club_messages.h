// Builders of the club's messages for the tests of the club's pure parts.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "log/club_message.h"

namespace qx0z::test {

// The serial is the station's own count, so two stations may use the same one. The parameters stay
// as default-constructed.
inline ClubMessage logged(std::string station, std::uint64_t serial, char code, std::string call, std::string hhmm) {
    ClubMessage m;
    m.kind = ClubMessageKind::logged;
    m.station = std::move(station);
    m.serial = serial;
    m.code = code;
    m.call = std::move(call);
    m.hhmm = std::move(hhmm);
    return m;
}

// The serial is that of the QSO to be removed and not a new one: deleted("A", 10) takes back
// logged("A", 10, ...).
inline ClubMessage deleted(std::string station, std::uint64_t serial) {
    ClubMessage m;
    m.kind = ClubMessageKind::deleted;
    m.station = std::move(station);
    m.serial = serial;
    return m;
}

inline ClubMessage parameters(std::string station, std::uint64_t serial, StationParameters p) {
    ClubMessage m;
    m.kind = ClubMessageKind::parameters;
    m.station = std::move(station);
    m.serial = serial;
    m.parameters = std::move(p);
    return m;
}

}  // namespace qx0z::test
