// The club's log: every station's QSOs, as the club's stream holds them, made into one log
// text of the program's own format, so that LOAD FILE and PRINT LOG give the club's entry.
// A QSO whose call the club log already holds on the same band/mode is left out and
// named, with the station that worked the call first. Pure: messages in, text out.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/club_message.h"
#include "log/log_text.h"

namespace qx0z {

// The 4-digit QSO numbers and counters of a log file go no further.
inline constexpr std::size_t clubLogMaxQsos = 9999;

// The messages of a whole stream as the club's log takes them: those of one rule set,
// in the stream's order, and what was left out, by the station its subject names.
struct ClubMessages {
    std::vector<ClubMessage> messages;
    std::map<std::string, int> dropped;  // not believed: forged, spoiled, too large
    struct OtherRules {
        std::string rules;  // the --rules word; empty for rules this program does not know
        int messages = 0;
    };
    std::map<std::string, OtherRules> otherRules;
    void take(std::string_view subject, std::string_view payload, const RuleSet& rules);
};

struct LeftOutDupe {
    std::string call;
    char code = 'E';
    std::string station;  // the station whose QSO was left out, and its time "HHMM"
    std::string hhmm;
    std::string firstStation;  // the station whose QSO stays, and its time
    std::string firstHhmm;
    friend bool operator==(const LeftOutDupe&, const LeftOutDupe&) = default;
};

struct ClubLog {
    enum class Outcome { written, noParameters, tooManyQsos } outcome = Outcome::written;
    LogText text;          // empty unless written
    std::string details;   // the detail records, under a rule set with an exchange
    BandModeCounts counts{};
    StationParameters parameters;  // of the header
    std::size_t qsos = 0;  // the QSOs the club log holds, or would hold
    std::vector<LeftOutDupe> dupes;
};

// `messages` in the stream's order; the header takes the parameters `station` shared
// last. A deleted QSO is gone, and so no dupe of anything. Only the messages of `rules`
// count: another rule set's codes are other bands and modes.
ClubLog buildClubLog(const std::vector<ClubMessage>& messages, std::string_view station,
                     const RuleSet& rules = classicRules);

// How many QSOs each station that logged any holds on the stream, logged and not deleted
// (its dupes among them), by name.
std::map<std::string, std::size_t> liveQsosByStation(const std::vector<ClubMessage>& messages,
                                                     const RuleSet& rules = classicRules);

// One station's own log as the stream holds it, for a laptop that takes the station over:
// its QSOs that were not deleted, in their order and numbered from 1, and its parameters.
struct StationFromStream {
    QsoLog log;                    // as a load leaves it, the header brought up to date
    std::vector<ClubQsoKey> keys;  // the club identity of each record
    StationParameters parameters;  // the last shared, or the start-up values
    std::uint64_t lastSerial = 0;  // the highest the station has given: new ones go on from it
};
StationFromStream stationFromStream(const std::vector<ClubMessage>& messages, std::string_view station,
                                    const RuleSet& rules = classicRules);

// "W1AW 40 SSB: left out B 14:07, worked by A 14:05", one line of standard output.
std::string leftOutLine(const LeftOutDupe& dupe, const RuleSet& rules = classicRules);

}  // namespace qx0z
