// The club's worked index: the other stations' QSOs as the stream has told them, by call,
// so that the dupe check finds a call's club QSOs without a scan. Kept by applying the
// stream's messages in their order; applying a message twice changes nothing, and a
// deletion that comes before its QSO (sent again after a failure) still deletes it.
// A club QSO takes one small fixed record, so that a club of tens of thousands of QSOs
// costs a few megabytes at most.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "log/club_message.h"
#include "log/log_header.h"

namespace qx0z {

// A club QSO as the dupe check shows it.
struct ClubQso {
    std::string station;
    std::uint64_t serial = 0;
    char code = 'E';
    std::string hhmm;
    // The run of the station's program that logged it (0 for the club's first messages,
    // which carried none); a QSO is known club-wide by station, run and serial.
    std::uint64_t run = 0;
    friend bool operator==(const ClubQso&, const ClubQso&) = default;
};

class ClubIndex {
public:
    // The club of a station that logs by `rules`: the messages' codes are read by them.
    explicit ClubIndex(std::string ownStation, const RuleSet& rules = classicRules);

    // A QSO of the own log: its echo from the stream is in the own log already, and so is
    // it when the stream told it before it was known as own. The own station's QSOs that
    // the own log does not hold (an earlier run's) count as club QSOs.
    void markOwn(ClubQsoKey key);
    const std::string& ownStation() const { return own_; }
    const RuleSet& rules() const { return rules_; }

    // Returns whether the index changed.
    bool apply(const ClubMessage& message);

    // The club QSOs with `call`, in the order the stream holds them.
    std::vector<ClubQso> worked(std::string_view call) const;

    int qsoCount() const { return qsoCount_; }
    const BandModeCounts& bandModeCounts() const { return counts_; }
    // Other stations that have said anything on the stream.
    int stationsHeard() const { return static_cast<int>(parameters_.size()); }
    // The last parameters a station shared; nothing before it shared any.
    const StationParameters* parametersOf(std::string_view station) const;

private:
    static constexpr std::uint32_t none = 0xFFFFFFFF;
    // One QSO, or the deletion of one not (yet) heard of. 40 bytes.
    struct Record {
        std::uint64_t serial = 0;
        std::uint64_t run = 0;
        std::uint32_t nextWithCall = none;  // the next live record with the same call
        std::uint32_t station = 0;          // into stations_
        std::uint16_t minutes = 0;          // the QSO's time of day
        char code = 0;                      // its band/mode; 0 once deleted
        std::uint8_t callLength = 0;
        std::array<char, 9> call{};
        std::string_view callText() const { return {call.data(), callLength}; }
    };
    // Open addressing over record numbers (none: empty), for the two ways in.
    struct Table {
        std::vector<std::uint32_t> slots;
        std::size_t used = 0;
    };

    std::uint32_t stationId(std::string_view name);
    std::uint64_t keyHash(std::uint32_t station, std::uint64_t run, std::uint64_t serial) const;
    // The record of (station, run, serial), or none.
    std::uint32_t findKey(std::uint32_t station, std::uint64_t run, std::uint64_t serial) const;
    // The first live record with `call`, or none.
    std::uint32_t findCall(std::string_view call) const;
    void insertKey(std::uint32_t record);
    void linkCall(std::uint32_t record);
    void unlinkCall(std::uint32_t record);
    void remove(std::uint32_t record);

    struct KeyHash {
        std::size_t operator()(const ClubQsoKey& k) const { return std::hash<std::uint64_t>()(k.run * 31 ^ k.serial); }
    };

    std::string own_;
    const RuleSet& rules_;
    std::unordered_set<ClubQsoKey, KeyHash> ownKeys_;
    std::vector<Record> records_;
    Table byKey_, byCall_;
    std::vector<std::string> stations_;
    std::unordered_map<std::string, std::uint32_t> stationIds_;
    // Every other station heard, with its parameters once it has shared them.
    std::map<std::string, std::optional<StationParameters>, std::less<>> parameters_;
    BandModeCounts counts_{};
    int qsoCount_ = 0;
};

}  // namespace qx0z
