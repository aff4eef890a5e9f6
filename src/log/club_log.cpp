// Building the club's log from the stream's messages.
#include "log/club_log.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

#include "log/log_header.h"

namespace qx0z {

namespace {

std::string withColon(std::string_view hhmm) {
    return hhmm.size() == 4 ? std::string(hhmm.substr(0, 2)) + ":" + std::string(hhmm.substr(2)) : std::string(hhmm);
}

// The QSOs logged and not deleted, in the stream's order, and the parameters that
// `station` shared last. A message read twice counts once: the stream keeps one copy, but a
// reader takes nothing on trust.
struct LiveQsos {
    std::vector<const ClubMessage*> qsos;
    const StationParameters* parameters = nullptr;
};

LiveQsos liveQsos(const std::vector<ClubMessage>& messages, std::string_view station, const RuleSet& rules) {
    struct Entry {
        const ClubMessage* logged;
        bool deleted = false;
    };
    std::vector<Entry> entries;
    std::map<std::pair<std::string, ClubQsoKey>, std::size_t> byIdentity;
    LiveQsos live;
    for (const ClubMessage& m : messages) {
        if (m.rules != &rules) continue;
        switch (m.kind) {
            case ClubMessageKind::logged:
                if (byIdentity.try_emplace({m.station, m.key()}, entries.size()).second) entries.push_back({&m});
                break;
            case ClubMessageKind::deleted:
                if (auto it = byIdentity.find({m.station, m.target()}); it != byIdentity.end())
                    entries[it->second].deleted = true;
                break;
            case ClubMessageKind::parameters:
                if (m.station == station) live.parameters = &m.parameters;
                break;
        }
    }
    for (const Entry& e : entries)
        if (!e.deleted) live.qsos.push_back(e.logged);
    return live;
}

// The record the LOG screen would have appended for the QSO, numbered and counted.
void appendQso(QsoLog& log, const ClubMessage& m, const RuleSet& rules) {
    log.currentBandMode = m.code;
    appendQsoRecord(log, m.call, withColon(m.hhmm) + ":00", std::numeric_limits<std::uint64_t>::max(),
                    rules.detailLength > 0 ? detailRecord(m.detail) : std::string());
    countQso(log, rules);
}

}  // namespace

ClubLog buildClubLog(const std::vector<ClubMessage>& messages, std::string_view station, const RuleSet& rules) {
    LiveQsos live = liveQsos(messages, station, rules);
    ClubLog out;
    if (live.parameters == nullptr) {
        out.outcome = ClubLog::Outcome::noParameters;
        return out;
    }
    // The first QSO of each call and band/mode, which the later ones repeat.
    std::map<std::pair<std::string, char>, const ClubMessage*> first;
    QsoLog log;
    log.logText = makeEmptyLogText(rules);
    for (const ClubMessage* m : live.qsos) {
        auto [it, isNew] = first.try_emplace({m->call, m->code}, m);
        if (!isNew) {
            const ClubMessage& kept = *it->second;
            out.dupes.push_back({m->call, m->code, m->station, m->hhmm, kept.station, kept.hhmm});
            continue;
        }
        // Counted on past the limit, so that the operator hears how many there are.
        if (++out.qsos <= clubLogMaxQsos) appendQso(log, *m, rules);
    }
    if (out.qsos > clubLogMaxQsos) {
        out.outcome = ClubLog::Outcome::tooManyQsos;
        return out;
    }
    buildLogHeader(log.logText, *live.parameters, log.bandModeCounts, rules);
    out.text = std::move(log.logText);
    out.details = std::move(log.details);
    out.counts = log.bandModeCounts;
    out.parameters = *live.parameters;
    return out;
}

std::map<std::string, std::size_t> liveQsosByStation(const std::vector<ClubMessage>& messages, const RuleSet& rules) {
    std::map<std::string, std::size_t> counts;
    for (const ClubMessage* m : liveQsos(messages, {}, rules).qsos) ++counts[m->station];
    return counts;
}

StationFromStream stationFromStream(const std::vector<ClubMessage>& messages, std::string_view station,
                                    const RuleSet& rules) {
    LiveQsos live = liveQsos(messages, station, rules);
    StationFromStream out;
    if (live.parameters != nullptr) out.parameters = *live.parameters;
    for (const ClubMessage& m : messages)
        if (m.station == station) out.lastSerial = std::max(out.lastSerial, m.serial);
    QsoLog log;
    log.logText = makeEmptyLogText(rules);
    for (const ClubMessage* m : live.qsos) {
        if (m->station != station || recordCount(log.logText) >= clubLogMaxQsos) continue;
        appendQso(log, *m, rules);
        out.keys.push_back(m->key());
    }
    buildLogHeader(log.logText, out.parameters, log.bandModeCounts, rules);
    BandModeCounts counts = log.bandModeCounts;
    out.log = logFromLoadedLine(std::move(log.logText), counts, rules, std::move(log.details));
    return out;
}

void ClubMessages::take(std::string_view subject, std::string_view payload, const RuleSet& rules) {
    ClubDecoding read = readClubMessage(subject, payload, &rules);
    if (read.message) {
        messages.push_back(std::move(*read.message));
        return;
    }
    if (read.refusal == ClubRefusal::notTheClubs) return;
    std::string station = shownSubjectStation(subject);
    if (read.refusal != ClubRefusal::otherRules) {
        ++dropped[station];
        return;
    }
    OtherRules& other = otherRules[station];
    other.rules = read.otherRules != nullptr ? std::string(read.otherRules->name) : std::string();
    ++other.messages;
}

std::string leftOutLine(const LeftOutDupe& dupe, const RuleSet& rules) {
    BandModeLabels labels;
    labels.lookup(dupe.code, rules);
    auto trimmed = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    return dupe.call + " " + trimmed(labels.band) + " " + trimmed(labels.mode) + ": left out " + dupe.station + " " +
           withColon(dupe.hhmm) + ", worked by " + dupe.firstStation + " " + withColon(dupe.firstHhmm);
}

}  // namespace qx0z
