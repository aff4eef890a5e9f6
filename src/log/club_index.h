// The club's worked index: the other stations' QSOs as the stream has told them, by call,
// so that the dupe check finds a call's club QSOs without a scan. Kept by applying the
// stream's messages in their order; applying a message twice changes nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "log/club_message.h"
#include "log/log_header.h"

namespace qx0z {

struct ClubQso {
    std::string station;
    std::uint64_t serial = 0;
    char code = 'E';
    std::string hhmm;
    friend bool operator==(const ClubQso&, const ClubQso&) = default;
};

class ClubIndex {
public:
    explicit ClubIndex(std::string ownStation);

    // A QSO this program logged itself: its echo from the stream is in the own log
    // already. The own station's QSOs from an earlier run are not, and count as club QSOs.
    void markOwn(std::uint64_t serial);

    // Returns whether the index changed.
    bool apply(const ClubMessage& message);

    // The club QSOs with `call`, in the order the stream holds them.
    const std::vector<ClubQso>& worked(std::string_view call) const;

    int qsoCount() const { return qsoCount_; }
    const BandModeCounts& bandModeCounts() const { return counts_; }
    // Other stations that have said anything on the stream.
    int stationsHeard() const { return static_cast<int>(parameters_.size()); }
    // The last parameters a station shared; nothing before it shared any.
    const StationParameters* parametersOf(std::string_view station) const;

private:
    struct Key {
        std::string station;
        std::uint64_t serial;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::string>()(k.station) ^ (std::hash<std::uint64_t>()(k.serial) * 31);
        }
    };

    std::string own_;
    std::unordered_set<std::uint64_t> ownSerials_;
    std::unordered_map<std::string, std::vector<ClubQso>> byCall_;
    std::unordered_map<Key, std::string, KeyHash> callOf_;
    // Every other station heard, with its parameters once it has shared them.
    std::map<std::string, std::optional<StationParameters>, std::less<>> parameters_;
    BandModeCounts counts_{};
    int qsoCount_ = 0;
};

}  // namespace qx0z
