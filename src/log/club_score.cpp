// Counting the club's QSOs live, once per call and band/mode.
#include "log/club_score.h"

#include <algorithm>
#include <unordered_set>

namespace qx0z {

void ClubScore::drop(Qso& qso) {
    if (qso.live) tally_.remove(qso.call, qso.code);
    ++version_;
    qso.live = false;
}

void ClubScore::markOwn(ClubQsoKey key) {
    if (!ownKeys_.insert(key).second) return;
    if (auto it = qsos_.find({own_, key}); it != qsos_.end()) drop(it->second);
}

void ClubScore::apply(const ClubMessage& m) {
    if (m.kind == ClubMessageKind::parameters) return;
    // The first word about a QSO settles it: a deletion that came before its QSO (sent
    // again after a failure) keeps it from counting.
    auto [it, fresh] = qsos_.try_emplace({m.station, m.kind == ClubMessageKind::deleted ? m.target() : m.key()});
    Qso& qso = it->second;
    if (m.kind == ClubMessageKind::deleted) {
        if (qso.logged) --perStation_[m.station];
        qso.logged = false;
        drop(qso);
        qso.code = 0;
        return;
    }
    if (!fresh) return;
    qso.call = m.call;
    qso.code = m.code;
    qso.logged = true;
    ++perStation_[m.station];
    qso.live = !(m.station == own_ && ownKeys_.contains(m.key()));
    if (qso.live) tally_.add(qso.call, qso.code);
    ++version_;
}

int ClubScore::qsosOf(std::string_view station) const {
    auto it = perStation_.find(station);
    return it == perStation_.end() ? 0 : it->second;
}

BandModeCounts ClubScore::counts(const LogText& ownLog, std::size_t ownRecords) const {
    BandModeCounts counts = tally_.bandModeCounts();
    std::unordered_set<std::string> counted;
    const std::size_t records = std::min(recordCount(ownLog), ownRecords);
    for (std::size_t i = 0; i < records; ++i) {
        std::size_t p = firstRecord + i * QSO_RECORD_LENGTH;
        char code = recordCode(ownLog, p);
        int index = rules_->indexOf(code);
        if (index < 0) continue;
        std::string call = recordCall(ownLog, p);
        if (tally_.timesWorked(call, code) > 0 || !counted.insert(call + ' ' + code).second) continue;
        ++counts[static_cast<std::size_t>(index)];
    }
    return counts;
}

}  // namespace qx0z
