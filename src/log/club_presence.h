// A station's presence record: what it puts under its own key of the club's presence
// bucket while it runs, so that every other station (and the board) knows who is alive,
// where, and how its clock stands. Pure: what comes from the bucket is outside input and
// is checked field by field before it is believed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/station_parameters.h"

namespace qx0z {

// The bucket of every station's presence, and how long a record lives unless it is put
// again: a station puts its own whenever it changes and every `presenceRefreshNs`.
inline constexpr std::string_view clubPresenceBucket = "QX0Z_PRESENCE";
inline constexpr std::int64_t presenceLifetimeNs = 60LL * 1000 * 1000 * 1000;
inline constexpr std::int64_t presenceRefreshNs = 15LL * 1000 * 1000 * 1000;

struct PresenceRecord {
    std::string station;
    std::uint64_t run = 0;  // the run of the program that puts it (never 0)
    char code = 0;          // the band/mode it is on, 'A' to 'P'; 0: not known
    bool onLogScreen = false;
    int qsos = 0;  // its own log's QSOs
    // Its clock as its screens show it when it put the record, ms since 1970.
    std::int64_t clockMs = 0;
    StationParameters parameters;
    friend bool operator==(const PresenceRecord&, const PresenceRecord&) = default;
};

// The bucket's key of a station: its name.
std::string presenceKey(std::string_view station);

// "POWER", "CALL": the station parameters that `a` and `b` do not agree on, in the order
// of `parameterFieldNames`.
std::vector<std::string> parameterFieldsDiffering(const StationParameters& a, const StationParameters& b);
extern const std::vector<std::string_view> parameterFieldNames;

std::string encodePresence(const PresenceRecord& record);
// The record, or nothing when `value` is not one this program writes or its station is
// not `key`'s.
std::optional<PresenceRecord> decodePresence(std::string_view key, std::string_view value);

}  // namespace qx0z
