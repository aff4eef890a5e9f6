// Counting the club's QSOs once per call and band/mode.
#include "log/club_tally.h"

#include <map>
#include <utility>

#include "log/entry_summary.h"

namespace qx0z {

namespace {

// The call and the code in one key: a call holds no blank.
std::string key(std::string_view call, char code) { return std::string(call) + ' ' + code; }

}  // namespace

void ClubTally::add(std::string_view call, char code) {
    int index = rules_->indexOf(code);
    if (index < 0) return;
    if (++worked_[key(call, code)] > 1) return;
    ++counts_[static_cast<std::size_t>(index)];
    ++total_;
}

void ClubTally::remove(std::string_view call, char code) {
    int index = rules_->indexOf(code);
    if (index < 0) return;
    auto it = worked_.find(key(call, code));
    if (it == worked_.end()) return;
    if (--it->second > 0) return;
    worked_.erase(it);
    --counts_[static_cast<std::size_t>(index)];
    --total_;
}

int ClubTally::timesWorked(std::string_view call, char code) const {
    auto it = worked_.find(key(call, code));
    return it == worked_.end() ? 0 : it->second;
}

long long ClubTally::claimedScore(const StationParameters& parameters) const {
    return entrySummary(counts_, parameters, *rules_).claimedScore;
}

ClubTally tallyClubMessages(const std::vector<ClubMessage>& messages, const RuleSet& rules) {
    ClubTally tally(rules);
    // A QSO counts once however often the stream holds it, and a deletion takes it away.
    std::map<std::pair<std::string, ClubQsoKey>, const ClubMessage*> logged;
    for (const ClubMessage& m : messages) {
        if (m.kind == ClubMessageKind::logged) {
            if (logged.try_emplace({m.station, m.key()}, &m).second) tally.add(m.call, m.code);
        } else if (m.kind == ClubMessageKind::deleted) {
            auto it = logged.find({m.station, m.target()});
            if (it == logged.end() || it->second == nullptr) continue;
            tally.remove(it->second->call, it->second->code);
            it->second = nullptr;  // deleted for good: the same QSO logged again stays a repeat
        }
    }
    return tally;
}

}  // namespace qx0z
