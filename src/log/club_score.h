// The club's live QSO count as the station sees it: the other stations' QSOs from the
// stream, and the own log's, each call once per band/mode over the whole club, as the
// club's log will count them. Pure: no thread, no file.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "log/club_message.h"
#include "log/club_tally.h"
#include "log/log_text.h"

namespace qx0z {

class ClubScore {
public:
    explicit ClubScore(std::string ownStation, const RuleSet& rules = classicRules)
        : own_(std::move(ownStation)), rules_(&rules), tally_(rules) {}

    // A QSO of the own log: the own log counts it, so its message does not.
    void markOwn(ClubQsoKey key);
    // A message of the stream, in its order; one told twice counts once.
    void apply(const ClubMessage& message);

    // The club's QSOs per band/mode with the first `ownRecords` of `ownLog` joined.
    BandModeCounts counts(const LogText& ownLog, std::size_t ownRecords = SIZE_MAX) const;
    // Grows whenever the stream's count changes.
    std::uint64_t version() const { return version_; }
    // The QSOs the stream holds of `station`, not deleted, repeats included.
    int qsosOf(std::string_view station) const;

private:
    struct Qso {
        std::string call;
        char code = 0;
        bool live = false;     // counts in the tally
        bool logged = false;   // its logging came and no deletion
    };
    using Identity = std::pair<std::string, ClubQsoKey>;
    void drop(Qso& qso);

    std::string own_;
    const RuleSet* rules_;
    std::set<ClubQsoKey> ownKeys_;
    std::map<Identity, Qso> qsos_;
    ClubTally tally_;
    std::map<std::string, int, std::less<>> perStation_;
    std::uint64_t version_ = 0;
};

}  // namespace qx0z
