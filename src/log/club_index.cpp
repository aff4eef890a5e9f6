// Applying the stream's messages to the club's worked index.
#include "log/club_index.h"

#include <algorithm>

namespace qx0z {

ClubIndex::ClubIndex(std::string ownStation) : own_(std::move(ownStation)) {}

void ClubIndex::markOwn(std::uint64_t serial) { ownSerials_.insert(serial); }

bool ClubIndex::apply(const ClubMessage& m) {
    if (m.station != own_) parameters_.try_emplace(m.station);
    switch (m.kind) {
    case ClubMessageKind::parameters:
        if (m.station == own_) return false;
        parameters_[m.station] = m.parameters;
        return true;
    case ClubMessageKind::logged: {
        if (m.station == own_ && ownSerials_.contains(m.serial)) return false;
        Key key{m.station, m.serial};
        if (callOf_.contains(key)) return false;
        int index = bandModeIndex(m.code);
        if (index < 0) return false;
        callOf_.emplace(key, m.call);
        byCall_[m.call].push_back(ClubQso{m.station, m.serial, m.code, m.hhmm});
        ++counts_[static_cast<std::size_t>(index)];
        ++qsoCount_;
        return true;
    }
    case ClubMessageKind::deleted: {
        auto found = callOf_.find(Key{m.station, m.serial});
        if (found == callOf_.end()) return false;
        auto list = byCall_.find(found->second);
        callOf_.erase(found);
        if (list == byCall_.end()) return true;
        auto& qsos = list->second;
        auto it = std::find_if(qsos.begin(), qsos.end(),
                               [&](const ClubQso& q) { return q.station == m.station && q.serial == m.serial; });
        if (it != qsos.end()) {
            int& count = counts_[static_cast<std::size_t>(std::max(0, bandModeIndex(it->code)))];
            count = std::max(0, count - 1);
            --qsoCount_;
            qsos.erase(it);
        }
        if (qsos.empty()) byCall_.erase(list);
        return true;
    }
    }
    return false;
}

const std::vector<ClubQso>& ClubIndex::worked(std::string_view call) const {
    static const std::vector<ClubQso> none;
    auto it = byCall_.find(std::string(call));
    return it == byCall_.end() ? none : it->second;
}

const StationParameters* ClubIndex::parametersOf(std::string_view station) const {
    auto it = parameters_.find(station);
    return it == parameters_.end() || !it->second ? nullptr : &*it->second;
}

}  // namespace qx0z
