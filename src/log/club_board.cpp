// Keeping the club's board from the stream's messages, and its state at a moment.
#include "log/club_board.h"

#include <algorithm>
#include <cstdlib>

namespace qx0z {

namespace {

std::string bandModeName(char code, const RuleSet& rules) {
    int index = rules.indexOf(code);
    return std::string(bandNameOf(index, rules)) + " " + std::string(modeNameOf(index, rules));
}

// "A", "A AND B", "A, B AND C".
std::string namesJoined(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " AND " : ", ";
        text += names[i];
    }
    return text;
}

std::string commaJoined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string orNone(const std::string& text) { return text.empty() ? std::string("(NONE)") : text; }

// The fields of the parameters that a club's stations must agree on, and how each is shown.
struct ParameterField {
    std::string_view label;
    std::string (*value)(const StationParameters&);
    bool showValue;
};

const ParameterField parameterFields[] = {
    {"OWN CALL", [](const StationParameters& p) { return orNone(p.ownCall); }, true},
    {"YEAR", [](const StationParameters& p) { return orNone(p.contestYear); }, true},
    {"TIME ZONE", [](const StationParameters& p) { return orNone(p.timeZone); }, true},
    {"CATEGORY", [](const StationParameters& p) { return orNone(p.category); }, true},
    {"POWER CLASS", [](const StationParameters& p) { return orNone(p.powerClass); }, true},
    {"BONUS CLAIMS",
     [](const StationParameters& p) {
         std::string claims;
         for (int points : p.bonusClaims) claims += std::to_string(points) + " ";
         return claims;
     },
     false},
};

}  // namespace

void StreamClock::observe(std::int64_t serverNs, std::int64_t steadyNs) {
    std::int64_t offset = serverNs - steadyNs;
    if (!offset_ || offset > *offset_) offset_ = offset;
}

std::optional<std::int64_t> StreamClock::now(std::int64_t steadyNs) const {
    if (!offset_) return std::nullopt;
    return *offset_ + steadyNs;
}

std::uint32_t ClubBoard::stationIndex(std::string_view name) {
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    auto index = static_cast<std::uint32_t>(stations_.size());
    Station station;
    station.name = std::string(name);
    stations_.push_back(std::move(station));
    byName_.emplace(std::string(name), index);
    return index;
}

void ClubBoard::apply(const ClubMessage& m, std::int64_t storedAtNs) {
    std::uint32_t station = stationIndex(m.station);
    switch (m.kind) {
        case ClubMessageKind::parameters:
            stations_[station].parameters = m.parameters;
            stations_[station].parametersOrder = ++parametersShared_;
            break;
        case ClubMessageKind::logged: {
            if (rules_->indexOf(m.code) < 0 || m.hhmm.size() != 4) return;
            auto [it, isNew] =
                byIdentity_.try_emplace(Identity{station, m.run, m.serial}, static_cast<std::uint32_t>(qsos_.size()));
            if (!isNew) return;
            Qso q{m.call, station, m.code, {m.hhmm[0], m.hhmm[1], m.hhmm[2], m.hhmm[3]}, true, storedAtNs};
            qsos_.push_back(std::move(q));
            ++stations_[station].qsos;
            ++perHour_[storedAtNs / nsPerHour];
            tally_.add(m.call, m.code);
            break;
        }
        case ClubMessageKind::deleted: {
            auto it = byIdentity_.find(Identity{station, m.targetRun, m.targetSerial});
            if (it == byIdentity_.end()) return;
            Qso& q = qsos_[it->second];
            if (!q.live) return;
            q.live = false;
            --stations_[station].qsos;
            if (auto hour = perHour_.find(q.storedAt / nsPerHour); hour != perHour_.end() && --hour->second == 0)
                perHour_.erase(hour);
            tally_.remove(q.call, q.code);
            break;
        }
    }
}

void ClubBoard::setPresence(std::string_view station, std::optional<StationPresence> presence) {
    stations_[stationIndex(station)].presence = presence;
}

BoardState ClubBoard::state(std::optional<std::int64_t> nowNs) const {
    BoardState state;
    state.rules = rules_;
    state.qsoTotal = tally_.qsoTotal();
    state.bandModeCounts = tally_.bandModeCounts();

    // The parameters most stations share; of those equally shared, the latest.
    const Station* chosen = nullptr;
    int chosenCount = 0;
    for (const Station& s : stations_) {
        if (!s.parameters) continue;
        int count = static_cast<int>(std::count_if(stations_.begin(), stations_.end(), [&](const Station& other) {
            return other.parameters && *other.parameters == *s.parameters;
        }));
        if (count > chosenCount || (count == chosenCount && s.parametersOrder > chosen->parametersOrder)) {
            chosen = &s;
            chosenCount = count;
        }
    }
    if (chosen != nullptr) state.parameters = *chosen->parameters;
    state.claimedScore = tally_.claimedScore(state.parameters);

    // One pass from the newest QSO back: the newest ones, each station's newest, and the
    // last hour's counts. Stored times grow along the stream, so the pass ends as soon as
    // it has all of them.
    std::vector<const Qso*> newestOf(stations_.size(), nullptr);
    std::vector<int> lastHour(stations_.size(), 0), lastTen(stations_.size(), 0);
    std::size_t stationsFound = 0;
    auto stationsWithQsos = static_cast<std::size_t>(
        std::count_if(stations_.begin(), stations_.end(), [](const Station& s) { return s.qsos > 0; }));
    for (auto it = qsos_.rbegin(); it != qsos_.rend(); ++it) {
        const Qso& q = *it;
        bool inHour = nowNs && q.storedAt > *nowNs - nsPerHour;
        if (state.newest.size() >= boardNewestQsos && stationsFound == stationsWithQsos && !inHour) break;
        if (!q.live) continue;
        if (state.newest.size() < boardNewestQsos)
            state.newest.push_back(BoardQso{stations_[q.station].name, q.call, std::string(q.hhmm, 4), q.code});
        if (newestOf[q.station] == nullptr) {
            newestOf[q.station] = &q;
            ++stationsFound;
        }
        if (inHour) {
            ++lastHour[q.station];
            ++state.lastHour;
            if (q.storedAt > *nowNs - 10 * nsPerMinute) ++lastTen[q.station];
        }
    }

    std::vector<std::uint32_t> order;
    for (const auto& [name, index] : byName_) order.push_back(index);
    for (std::uint32_t index : order) {
        const Station& s = stations_[index];
        BoardStation line;
        line.name = s.name;
        line.qsos = s.qsos;
        line.lastHour = lastHour[index];
        line.lastTenMinutes = lastTen[index];
        const Qso* newest = newestOf[index];
        if (newest != nullptr) {
            line.code = newest->code;
            if (nowNs)
                line.minutesSinceLastQso =
                    static_cast<int>(std::max<std::int64_t>(0, *nowNs - newest->storedAt) / nsPerMinute);
        }
        if (s.presence) {
            line.liveness = s.presence->alive ? BoardStation::Liveness::alive : BoardStation::Liveness::gone;
            if (s.presence->code != 0) line.code = s.presence->code;
            if (s.presence->clockDifferenceNs && std::llabs(*s.presence->clockDifferenceNs) > boardClockLimitNs)
                line.clockDifferenceNs = s.presence->clockDifferenceNs;
        }
        state.stations.push_back(std::move(line));
    }

    // Who is on which band/mode now: what its presence says while it is alive; without
    // presence, the band/mode of a QSO it logged lately.
    std::map<char, std::vector<std::size_t>> onBandMode;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Station& s = stations_[order[i]];
        const Qso* newest = newestOf[order[i]];
        char code = 0;
        if (s.presence) {
            if (s.presence->alive) code = s.presence->code;
        } else if (newest != nullptr && nowNs && *nowNs - newest->storedAt < boardOnBandModeNs) {
            code = newest->code;
        }
        if (code != 0) onBandMode[code].push_back(i);
    }
    for (const auto& [code, lines] : onBandMode) {
        if (lines.size() < 2) continue;
        std::vector<std::string> names;
        for (std::size_t i : lines) names.push_back(state.stations[i].name);
        for (std::size_t i : lines)
            for (const std::string& name : names)
                if (name != state.stations[i].name) state.stations[i].sharesWith.push_back(name);
        state.warnings.push_back(
            {BoardWarning::Kind::sharedBandMode, bandModeName(code, *rules_) + " AT " + namesJoined(names)});
    }

    if (nowNs) {
        std::int64_t end = *nowNs / nsPerHour, start = end - (boardHours - 1);
        if (!perHour_.empty()) start = std::max(start, std::min(perHour_.begin()->first, end));
        for (std::int64_t hour = start; hour <= end; ++hour) {
            auto it = perHour_.find(hour);
            state.hours.push_back(BoardHour{hour * nsPerHour, it == perHour_.end() ? 0 : it->second});
        }
    }
    warnings(state, order);
    return state;
}

// The warnings besides the shared band/modes: stations gone, clocks off, and the station
// parameters that the stations do not agree on.
void ClubBoard::warnings(BoardState& state, const std::vector<std::uint32_t>& order) const {
    std::vector<BoardWarning> urgent;
    for (const BoardStation& line : state.stations) {
        if (line.liveness == BoardStation::Liveness::gone)
            urgent.push_back({BoardWarning::Kind::stationOffline, line.name + " OFFLINE"});
    }
    state.warnings.insert(state.warnings.begin(), urgent.begin(), urgent.end());
    for (const BoardStation& line : state.stations) {
        if (!line.clockDifferenceNs) continue;
        long long minutes = *line.clockDifferenceNs / nsPerMinute;
        state.warnings.push_back({BoardWarning::Kind::clockOff,
                                  line.name + " CLOCK " + (minutes > 0 ? "+" : "") + std::to_string(minutes) + " MIN"});
    }
    // Stations known to be gone no longer take part.
    std::vector<const Station*> taking;
    for (std::uint32_t index : order) {
        const Station& s = stations_[index];
        if (s.parameters && !(s.presence && !s.presence->alive)) taking.push_back(&s);
    }
    for (const ParameterField& field : parameterFields) {
        std::vector<std::pair<std::string, std::vector<std::string>>> groups;  // value: stations
        for (const Station* s : taking) {
            std::string value = field.value(*s->parameters);
            auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == value; });
            if (group == groups.end()) {
                groups.push_back({value, {}});
                group = groups.end() - 1;
            }
            group->second.push_back(s->name);
        }
        if (groups.size() < 2) continue;
        std::string text = std::string(field.label) + (field.showValue ? " DIFFERS: " : " DIFFER: ");
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (i > 0) text += "; ";
            text += field.showValue ? groups[i].first + " AT " + commaJoined(groups[i].second)
                                    : commaJoined(groups[i].second);
        }
        state.warnings.push_back({BoardWarning::Kind::parametersDiffer, std::move(text)});
    }
}

}  // namespace qx0z
