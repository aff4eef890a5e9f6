// The club's board: what a page for the organiser and the visitors shows of the whole club,
// kept from the club's stream. The club's messages go in with the time the stream stored
// each; the board's state comes out for a moment of the servers' time: the club's total
// and score, the band/mode grid, one line per station, the newest QSOs, the QSOs of each
// hour and the warnings. Pure: no thread, no file, no clock of its own. Every time here is
// the servers' time (ns since 1970): the machine that shows the board may run wrong.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "log/club_message.h"
#include "log/club_tally.h"
#include "log/log_header.h"
#include "log/station_parameters.h"

namespace qx0z {

inline constexpr std::int64_t nsPerMinute = 60LL * 1000 * 1000 * 1000;
inline constexpr std::int64_t nsPerHour = 60 * nsPerMinute;
inline constexpr std::size_t boardNewestQsos = 20;
inline constexpr int boardHours = 24;
// Without presence, a station counts as on the band/mode of its newest QSO for this long.
inline constexpr std::int64_t boardOnBandModeNs = 10 * nsPerMinute;
// A clock that differs from the servers' by more than this is flagged.
inline constexpr std::int64_t boardClockLimitNs = nsPerMinute;

// The servers' time, as well as the board can tell it: each time the servers gave (a
// message's stored time) is at least what their clock read when it arrived, so the latest
// such reading, moved on by the board's steady clock, is the best guess of their clock now.
class StreamClock {
public:
    // A time of the servers, seen when the board's steady clock read `steadyNs`.
    void observe(std::int64_t serverNs, std::int64_t steadyNs);
    // Nothing before the servers have given a time.
    std::optional<std::int64_t> now(std::int64_t steadyNs) const;

private:
    std::optional<std::int64_t> offset_;
};

// What a station's presence record tells the board, once the club's stations publish one.
struct StationPresence {
    bool alive = false;
    char code = 0;  // the band/mode it is on; 0: not said
    // Its clock as its screens show it, minus the servers'; nothing: not said.
    std::optional<std::int64_t> clockDifferenceNs;
    friend bool operator==(const StationPresence&, const StationPresence&) = default;
};

struct BoardStation {
    std::string name;
    char code = 0;  // the band/mode: its presence's, else its newest QSO's; 0: none
    int qsos = 0;   // its QSOs not deleted, repeats included: its own log's count
    int lastHour = 0, lastTenMinutes = 0;
    std::optional<int> minutesSinceLastQso;
    enum class Liveness { unknown, alive, gone } liveness = Liveness::unknown;
    // Only when it is off by more than the limit.
    std::optional<std::int64_t> clockDifferenceNs;
    // Other stations on its band/mode at the same time.
    std::vector<std::string> sharesWith;
    friend bool operator==(const BoardStation&, const BoardStation&) = default;
};

struct BoardQso {
    std::string station;
    std::string call;
    std::string hhmm;  // as the station logged it, by its own clock
    char code = 'E';
    friend bool operator==(const BoardQso&, const BoardQso&) = default;
};

struct BoardHour {
    std::int64_t startNs = 0;
    int qsos = 0;
    friend bool operator==(const BoardHour&, const BoardHour&) = default;
};

struct BoardWarning {
    enum class Kind { stationOffline, sharedBandMode, parametersDiffer, clockOff } kind = Kind::sharedBandMode;
    std::string text;  // CP437, as the program's screens write it
    friend bool operator==(const BoardWarning&, const BoardWarning&) = default;
};

struct BoardState {
    const RuleSet* rules = &classicRules;  // the club's: its bands, modes and score
    long long qsoTotal = 0;  // each call once per band/mode, as the club's log counts
    long long claimedScore = 0;
    BandModeCounts bandModeCounts{};
    // The parameters the score is figured with: those most stations share.
    StationParameters parameters;
    int lastHour = 0;                    // the club's QSOs stored in the last hour, repeats included
    std::vector<BoardStation> stations;  // by name
    std::vector<BoardQso> newest;        // the newest first
    std::vector<BoardHour> hours;        // the oldest first, up to the hour of `now`
    std::vector<BoardWarning> warnings;
};

class ClubBoard {
public:
    // A board of a club that logs by `rules`: messages of other rules are none of its.
    explicit ClubBoard(const RuleSet& rules = classicRules) : rules_(&rules), tally_(rules) {}

    // A message, stored by the stream at `storedAtNs`, in the stream's order. A QSO told
    // twice counts once; a deletion of a QSO the board never heard changes nothing.
    void apply(const ClubMessage& message, std::int64_t storedAtNs);
    // What the station's presence says now; nothing: the board knows no presence of it.
    void setPresence(std::string_view station, std::optional<StationPresence> presence);

    BoardState state(std::optional<std::int64_t> nowNs) const;

private:
    struct Qso {
        std::string call;
        std::uint32_t station;
        char code;
        char hhmm[4];
        bool live;
        std::int64_t storedAt;
    };
    struct Identity {
        std::uint32_t station;
        std::uint64_t run;
        std::uint64_t serial;
        friend bool operator==(const Identity&, const Identity&) = default;
    };
    struct IdentityHash {
        std::size_t operator()(const Identity& i) const {
            return std::hash<std::uint64_t>()(i.serial ^ i.run * 0x9e3779b97f4a7c15ULL) ^
                   (std::hash<std::uint32_t>()(i.station) * 0x9e3779b9u);
        }
    };
    struct Station {
        std::string name;
        int qsos = 0;
        std::optional<StationParameters> parameters;
        std::uint64_t parametersOrder = 0;  // when it last shared them, in the board's count
        std::optional<StationPresence> presence;
    };

    std::uint32_t stationIndex(std::string_view name);
    void warnings(BoardState& state, const std::vector<std::uint32_t>& order) const;

    const RuleSet* rules_;
    std::vector<Station> stations_;
    std::map<std::string, std::uint32_t, std::less<>> byName_;
    std::vector<Qso> qsos_;  // in the stream's order, deleted ones kept but not live
    std::unordered_map<Identity, std::uint32_t, IdentityHash> byIdentity_;
    std::map<std::int64_t, int> perHour_;  // hour since 1970: live QSOs stored in it
    ClubTally tally_;
    std::uint64_t parametersShared_ = 0;
};

}  // namespace qx0z
