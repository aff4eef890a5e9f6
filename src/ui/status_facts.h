// What each part of the program knows, as plain data, and the groups of facts that row 25
// and the panel show of it. The club's session and the radio fill the structs; the words,
// the forms and the order are made here, and nothing here decides what is true.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/radio.h"
#include "ui/status_state.h"
#include "ui/system.h"

namespace qx0z {

// One station of the club as the others see it.
struct ClubStationStatus {
    std::string name;
    char bandMode = 0;  // 'A' to 'P'; 0 while not known
    int qsos = 0;
    int minutesSinceLastQso = -1;  // -1: no QSO yet
    bool alive = true;
    // Its clock, as its screens show it, minus the servers' clock; nothing while not known.
    std::optional<int> clockSeconds;
    friend bool operator==(const ClubStationStatus&, const ClubStationStatus&) = default;
};

// A station parameter that the live stations do not agree on.
struct ParameterDifference {
    std::string field;                  // "POWER"
    std::vector<std::string> stations;  // those that differ from this one
    friend bool operator==(const ParameterDifference&, const ParameterDifference&) = default;
};

struct DroppedMessages {
    std::string subject;
    int count = 0;
    friend bool operator==(const DroppedMessages&, const DroppedMessages&) = default;
};

// A station heard logging by other rules than this one's: its messages are left out.
struct OtherRulesStation {
    std::string station;
    std::string rules;  // their --rules word; empty for rules this program does not know
    int messages = 0;
    friend bool operator==(const OtherRulesStation&, const OtherRulesStation&) = default;
};

// The club as this station sees it. Texts are CP437.
struct ClubStatus {
    std::string station;  // this station's name
    // A server takes what the station publishes.
    bool connected = false;
    // The servers that hold the stream and are current.
    int servers = 0;
    // Why it is offline or nothing is stored, in row 25's words ("NOT AUTHORIZED"); empty
    // when not known.
    std::string problem;
    // This station's QSOs that the stream has not stored yet.
    int waiting = 0;
    // Connected, but the stream has stored nothing it was sent for a while.
    bool notStored = false;
    // Another laptop has used the name lately.
    bool inUse = false;
    // The server let the station in without credentials, and so lets anyone in.
    bool openServer = false;
    // Another laptop took the name over: this one shares nothing more, and handed the
    // stream this many QSOs that waited for it.
    std::optional<int> takenOver;
    int stationsHeard = 0;
    long long total = 0;  // the club's QSOs
    long long score = 0;
    // The panel's table: one line each, in this order.
    std::vector<ClubStationStatus> stations{};
    // This station's band/mode ('A' to 'P'), and the other live stations on it.
    char bandMode = 0;
    std::vector<std::string> alsoAt{};
    std::vector<ParameterDifference> parameterDifferences{};
    int idClashes = 0;
    std::vector<DroppedMessages> dropped{};
    std::vector<OtherRulesStation> otherRules{};
};

// A clock further than this from the servers' puts wrong times on the QSOs in the entry.
inline constexpr int clockWarningSeconds = 60;

// The journal could not be written.
StatusGroup journalStatus();
// A note of PRINT LOG ("PRINTED TO FILE day1.txt").
StatusGroup printedStatus(const std::string& note);
// The club, in the screens' colours (showClubStatus gives it the LOG screen's).
StatusGroup clubStatus(const ClubStatus& club);
// The radio's newest reading: its frequency and mode, why the log does not follow it (by
// the bands and modes of `rules`), or that the radio is lost.
StatusGroup radioStatus(const RadioReading& reading, const RuleSet& rules = classicRules);
// A radio that could not be opened at start-up, and why.
StatusGroup radioNotOpenedStatus(const std::string& reason);

// The club's group on row 25 and the panel, in the LOG screen's colours.
void showClubStatus(System& sys, const ClubStatus& club);

// "14.025": the frequency in MHz to the kHz.
std::string megahertzText(std::int64_t hertz);
// "20 SSB", "160 CW": a band/mode code as the panel names it; "" for none.
std::string bandModeText(char code, const RuleSet& rules = classicRules);

}  // namespace qx0z
