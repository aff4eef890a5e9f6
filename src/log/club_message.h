// The messages a station puts on the club's shared stream: a QSO logged, a QSO deleted,
// the station parameters as they changed. Each message has a subject that names the
// station (so one station's messages can be read alone, in order), a message id that the
// stream uses to store a message once however often it is sent, and a text payload.
// Pure functions: what arrives from the stream is outside input and is checked field by
// field before it is believed.
//
// Payload: "2 KIND STATION RUN SERIAL RULES REST", single blanks; id STATION.RUN.SERIAL.
//   LOG REST: CODE CALL HHMM, and with the rule set's exchange the QSO's UTC date, the
//             class and the section received.
//   DEL REST: the run and serial of the QSO deleted.
//   PAR REST: the station parameters as the rule set's log header writes them.
// The first messages of the club ("LOG serial code call hhmm", "DEL serial", "PAR serial
// header", ids NAME.serial and NAME.del.serial) still read, as run 0 of the classic rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "log/qso_details.h"
#include "log/rule_set.h"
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

// A QSO's identity in the club: the station's run of the program that logged it and the
// serial of the message that did.
struct ClubQsoKey {
    std::uint64_t run = 0;
    std::uint64_t serial = 0;
    friend auto operator<=>(const ClubQsoKey&, const ClubQsoKey&) = default;
};

struct ClubMessage {
    ClubMessageKind kind = ClubMessageKind::logged;
    std::string station;
    // The run of the program that sent it (0 for the first messages of the club, which
    // carried none), and its serial: counted per run, whatever the kind.
    std::uint64_t run = 0;
    std::uint64_t serial = 0;
    // The rule set the station logs by: the others read its codes and header by it.
    const RuleSet* rules = &classicRules;
    // logged: the QSO as its record holds it, and under a rule set with an exchange what
    // its detail record holds of it (the date and the exchange received).
    char code = 'E';
    std::string call;
    std::string hhmm;
    QsoDetail detail;
    // deleted: the QSO deleted.
    std::uint64_t targetRun = 0;
    std::uint64_t targetSerial = 0;
    // parameters
    StationParameters parameters;

    ClubQsoKey key() const { return {run, serial}; }
    ClubQsoKey target() const { return {targetRun, targetSerial}; }
    friend bool operator==(const ClubMessage&, const ClubMessage&) = default;
};

struct EncodedClubMessage {
    std::string subject;
    std::string id;
    std::string payload;
    friend bool operator==(const EncodedClubMessage&, const EncodedClubMessage&) = default;
};

std::string clubSubject(std::string_view station);

EncodedClubMessage encodeClubMessage(const ClubMessage& message);

// Why a message is not believed.
enum class ClubRefusal {
    none,
    notTheClubs,   // a subject outside the club's
    tooLarge,      // larger than any message of its kind
    controlByte,   // a byte below the blank, or DEL
    malformed,     // a field outside its form, a field too many or too few
    otherStation,  // the payload names another station than its subject
    otherRules,    // a station of another rule set (or of one this program does not know)
};

struct ClubDecoding {
    std::optional<ClubMessage> message;
    ClubRefusal refusal = ClubRefusal::none;
    // The rule set named by a message of otherRules; nothing when it is none known.
    const RuleSet* otherRules = nullptr;
};

// The message, or why it is refused. `expected`, when given, is the only rule set whose
// messages are believed.
ClubDecoding readClubMessage(std::string_view subject, std::string_view payload, const RuleSet* expected = nullptr);
// The message, or nothing when the subject or payload is not one this program writes.
std::optional<ClubMessage> decodeClubMessage(std::string_view subject, std::string_view payload);

// The subject's station as a panel may show it: its printable ASCII characters, any other
// byte as '?', at most 12 of them.
std::string shownSubjectStation(std::string_view subject);

}  // namespace qx0z
