// Builders of the club's messages for the tests of the club's pure parts.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "log/club_message.h"

namespace qx0z::test {

inline ClubMessage logged(std::string station, std::uint64_t serial, char code, std::string call, std::string hhmm,
                          std::uint64_t run = 0) {
    ClubMessage m;
    m.kind = ClubMessageKind::logged;
    m.station = std::move(station);
    m.run = run;
    m.serial = serial;
    m.code = code;
    m.call = std::move(call);
    m.hhmm = std::move(hhmm);
    return m;
}

// The deletion of the QSO (targetRun, targetSerial), itself message `serial` of `run`;
// by default of run 0 and the QSO's serial, as the club's first messages had it.
inline ClubMessage deleted(std::string station, std::uint64_t targetSerial, std::uint64_t targetRun = 0,
                           std::uint64_t run = 0, std::uint64_t serial = 0) {
    ClubMessage m;
    m.kind = ClubMessageKind::deleted;
    m.station = std::move(station);
    m.run = run;
    m.serial = serial != 0 ? serial : targetSerial;
    m.targetRun = targetRun;
    m.targetSerial = targetSerial;
    return m;
}

inline ClubMessage parameters(std::string station, std::uint64_t serial, StationParameters p, std::uint64_t run = 0) {
    ClubMessage m;
    m.kind = ClubMessageKind::parameters;
    m.station = std::move(station);
    m.run = run;
    m.serial = serial;
    m.parameters = std::move(p);
    return m;
}

// Under `rules`, with the QSO's detail when they have an exchange.
inline ClubMessage under(const RuleSet& rules, ClubMessage m, QsoDetail detail = {}) {
    m.rules = &rules;
    m.detail = std::move(detail);
    return m;
}

}  // namespace qx0z::test
