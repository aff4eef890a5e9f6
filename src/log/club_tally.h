// The club's QSOs counted as its entry counts them: each call once per band/mode over the
// whole club, whichever station worked it and however often. The club's log leaves the
// repeats out; every live figure of the club counts the same way, so that the figure an
// operator or a visitor sees is the one the entry will claim. Pure: no thread, no file.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "log/club_message.h"
#include "log/log_header.h"
#include "log/station_parameters.h"

namespace qx0z {

class ClubTally {
public:
    explicit ClubTally(const RuleSet& rules = classicRules) : rules_(&rules) {}

    // One QSO with `call` on the band/mode `code` more, or fewer; a code outside the rule
    // set's counts nowhere, and taking away what was never added changes nothing.
    void add(std::string_view call, char code);
    void remove(std::string_view call, char code);

    // How many of the QSOs added have `call` on `code`: 0 when it is not worked there yet.
    int timesWorked(std::string_view call, char code) const;

    const BandModeCounts& bandModeCounts() const { return counts_; }
    long long qsoTotal() const { return total_; }
    long long claimedScore(const StationParameters& parameters) const;

private:
    const RuleSet* rules_;
    // How many QSOs each call has on each band/mode: its first counts, the rest repeat it.
    std::unordered_map<std::string, int> worked_;
    BandModeCounts counts_{};
    long long total_ = 0;
};

// The tally of the QSOs that `messages` (in the stream's order) leave logged and not
// deleted: the counts of the club's log that these messages make.
ClubTally tallyClubMessages(const std::vector<ClubMessage>& messages, const RuleSet& rules = classicRules);

}  // namespace qx0z
