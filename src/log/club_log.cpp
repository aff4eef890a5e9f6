// Building the club's log from the stream's messages.
#include "log/club_log.h"

#include <limits>
#include <map>
#include <set>
#include <utility>

#include "log/log_header.h"

namespace qx0z {

namespace {

struct StreamQso {
    const ClubMessage* logged;
    bool deleted = false;
};

std::string withColon(std::string_view hhmm) {
    return hhmm.size() == 4 ? std::string(hhmm.substr(0, 2)) + ":" + std::string(hhmm.substr(2)) : std::string(hhmm);
}

}  // namespace

ClubLog buildClubLog(const std::vector<ClubMessage>& messages, std::string_view station) {
    std::vector<StreamQso> qsos;
    std::map<std::pair<std::string, std::uint64_t>, std::size_t> byIdentity;
    const StationParameters* parameters = nullptr;
    for (const ClubMessage& m : messages) {
        switch (m.kind) {
        case ClubMessageKind::logged:
            // A repeat of a message (the stream keeps one, but a reader takes nothing on trust).
            if (byIdentity.try_emplace({m.station, m.serial}, qsos.size()).second) qsos.push_back({&m});
            break;
        case ClubMessageKind::deleted:
            if (auto it = byIdentity.find({m.station, m.serial}); it != byIdentity.end()) qsos[it->second].deleted = true;
            break;
        case ClubMessageKind::parameters:
            if (m.station == station) parameters = &m.parameters;
            break;
        }
    }

    ClubLog out;
    if (parameters == nullptr) {
        out.outcome = ClubLog::Outcome::noParameters;
        return out;
    }
    // The first QSO of each call and band/mode, and where it came from.
    std::map<std::pair<std::string, char>, const ClubMessage*> first;
    QsoLog log;
    log.logText = makeEmptyLogText();
    for (const StreamQso& q : qsos) {
        if (q.deleted) continue;
        const ClubMessage& m = *q.logged;
        auto [it, isNew] = first.try_emplace({m.call, m.code}, &m);
        if (!isNew) {
            const ClubMessage& kept = *it->second;
            out.dupes.push_back({m.call, m.code, m.station, m.hhmm, kept.station, kept.hhmm});
            continue;
        }
        if (++out.qsos > clubLogMaxQsos) continue;  // counted on, so that the operator hears how many
        log.currentBandMode = m.code;
        appendQsoRecord(log, m.call, withColon(m.hhmm) + ":00", std::numeric_limits<std::uint64_t>::max());
        countQso(log);
    }
    if (out.qsos > clubLogMaxQsos) {
        out.outcome = ClubLog::Outcome::tooManyQsos;
        return out;
    }
    buildLogHeader(log.logText, *parameters, log.bandModeCounts);
    out.text = std::move(log.logText);
    return out;
}

std::string leftOutLine(const LeftOutDupe& dupe) {
    BandModeLabels labels;
    labels.lookup(dupe.code);
    auto trimmed = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    return dupe.call + " " + trimmed(labels.band) + " " + trimmed(labels.mode) + ": left out " + dupe.station + " " +
           withColon(dupe.hhmm) + ", worked by " + dupe.firstStation + " " + withColon(dupe.firstHhmm);
}

}  // namespace qx0z
