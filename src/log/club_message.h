// The messages a station puts on the club's shared stream: a QSO logged, a QSO deleted,
// the station parameters as they changed. Each message has a subject that names the
// station (so one station's messages can be read alone, in order), a message id that the
// stream uses to store a message once however often it is sent, and a text payload.
// Pure functions: what arrives from the stream is outside input and is checked field by
// field before it is believed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "log/station_parameters.h"

namespace qx0z {

inline constexpr std::size_t stationNameMaxLength = 5;
inline constexpr std::string_view clubStreamName = "QX0Z_CLUB";
inline constexpr std::string_view clubSubjectPrefix = "qx0z.club.";
// Every station's subject: the prefix and the station's name.
inline constexpr std::string_view clubSubjects = "qx0z.club.*";

// 1 to 5 capital letters or digits, as the command line leaves a station's name.
bool isStationName(std::string_view name);

enum class ClubMessageKind { logged, deleted, parameters };

struct ClubMessage {
    ClubMessageKind kind = ClubMessageKind::logged;
    std::string station;
    // Counts every message of the station, whatever its kind; a QSO is known club-wide
    // by its station and the serial of the message that logged it. A deletion carries
    // the serial of the QSO it deletes.
    std::uint64_t serial = 0;
    // logged: the QSO as its record holds it.
    char code = 'E';
    std::string call;
    std::string hhmm;
    // parameters
    StationParameters parameters;
    friend bool operator==(const ClubMessage&, const ClubMessage&) = default;
};

struct EncodedClubMessage {
    std::string subject;
    std::string id;
    std::string payload;
    friend bool operator==(const EncodedClubMessage&, const EncodedClubMessage&) = default;
};

std::string clubSubject(std::string_view station);

// A deletion's message id differs from the logging's one: both carry the QSO's serial,
// and the stream would drop the second as a repeat of the first.
EncodedClubMessage encodeClubMessage(const ClubMessage& message);

// The message, or nothing when the subject or payload is not one this program writes.
std::optional<ClubMessage> decodeClubMessage(std::string_view subject, std::string_view payload);

}  // namespace qx0z
