// Writing the club's log, or its Cabrillo entry, as a file.
#include "app/club_log_file.h"

#include <algorithm>
#include <map>
#include <optional>

#include "app/exit_statuses.h"
#include "log/cabrillo.h"
#include "log/club_presence.h"
#include "log/entry_summary.h"
#include "log/log_file.h"
#include "platform/plain_files.h"
#include "platform/platform_error.h"

namespace qx0z {

namespace {

// The club's log is figured with `station`'s parameters: where the other stations' last
// shared ones say otherwise, the entry may not be what they think.
void tellParametersDiffering(const std::vector<ClubMessage>& messages, std::string_view station, std::FILE* err) {
    std::map<std::string, const StationParameters*, std::less<>> last;
    for (const ClubMessage& m : messages)
        if (m.kind == ClubMessageKind::parameters) last[m.station] = &m.parameters;
    auto own = last.find(station);
    if (own == last.end()) return;
    std::map<std::string, std::string> differing;
    for (const auto& [name, parameters] : last) {
        if (name == station) continue;
        for (const std::string& field : parameterFieldsDiffering(*own->second, *parameters))
            differing[field] += (differing[field].empty() ? "" : ", ") + name;
    }
    for (std::string_view field : parameterFieldNames)
        if (auto it = differing.find(std::string(field)); it != differing.end())
            std::fprintf(err, "qx0z: %s differs from station %.*s's at %s\n", it->first.c_str(),
                         static_cast<int>(station.size()), station.data(), it->second.c_str());
}

struct StationQsos {
    std::string station;
    std::size_t qsos = 0;
};

bool among(const std::vector<std::string>& names, const std::string& station) {
    return std::find(names.begin(), names.end(), station) != names.end();
}

// The stations of `counts` not among `trusted`, those with the most QSOs first.
std::vector<StationQsos> untrustedStations(const std::map<std::string, std::size_t>& counts,
                                           const std::vector<std::string>& trusted) {
    std::vector<StationQsos> out;
    for (const auto& [station, qsos] : counts)
        if (!among(trusted, station)) out.push_back({station, qsos});
    std::stable_sort(out.begin(), out.end(), [](const StationQsos& a, const StationQsos& b) { return a.qsos > b.qsos; });
    return out;
}

// What the stream held that the club's log leaves out, one line each on `err`.
void tellLeftOut(const ClubMessages& messages, const RuleSet& rules, std::FILE* err) {
    for (const auto& [station, other] : messages.otherRules)
        std::fprintf(err, "qx0z: station %s logs by %s rules, not the %.*s: %d %s left out\n", station.c_str(),
                     other.rules.empty() ? "unknown" : ("the " + other.rules).c_str(),
                     static_cast<int>(rules.name.size()), rules.name.data(), other.messages,
                     other.messages == 1 ? "message of it is" : "messages of it are");
    for (const auto& [station, count] : messages.dropped)
        std::fprintf(err, "qx0z: %d %s on the subject of %s %s not %s's or not the program's; left out\n", count,
                     count == 1 ? "message" : "messages", station.c_str(), count == 1 ? "is" : "are", station.c_str());
}

// The club's log, or nothing and the exit status in `status` with the reason on `err`.
std::optional<ClubLog> clubLogOf(const StreamReading& reading, const ClubMessages& messages, std::string_view station,
                                 const std::vector<std::string>& trusted, const RuleSet& rules, std::FILE* err,
                                 int& status) {
    status = 1;
    if (!reading.complete) {
        std::string_view why = whyNotRead(reading);
        std::fprintf(err, "qx0z: the club's stream could not be read: %.*s; nothing written\n",
                     static_cast<int>(why.size()), why.data());
        return std::nullopt;
    }
    tellLeftOut(messages, rules, err);
    // Whoever is not named stays out, however much of the stream is theirs.
    std::vector<StationQsos> leftOut;
    std::vector<ClubMessage> kept;
    if (!trusted.empty()) {
        leftOut = untrustedStations(liveQsosByStation(messages.messages, rules), trusted);
        for (const ClubMessage& m : messages.messages)
            if (among(trusted, m.station)) kept.push_back(m);
    }
    ClubLog club = buildClubLog(trusted.empty() ? messages.messages : kept, station, rules);
    switch (club.outcome) {
    case ClubLog::Outcome::noParameters:
        std::fprintf(err, "qx0z: station %.*s has shared no station parameters on the club's stream; nothing written\n",
                     static_cast<int>(station.size()), station.data());
        return std::nullopt;
    case ClubLog::Outcome::tooManyQsos:
        status = exitTooManyQsos;
        if (!trusted.empty()) {
            std::fprintf(err,
                         "qx0z: the stations named hold %zu QSOs, more than the %zu one log file can number; "
                         "nothing written\n",
                         club.qsos, clubLogMaxQsos);
            return std::nullopt;
        }
        std::fprintf(err, "qx0z: the club has %zu QSOs, more than the %zu one log file can number; nothing written\n",
                     club.qsos, clubLogMaxQsos);
        if (std::vector<StationQsos> all = untrustedStations(liveQsosByStation(messages.messages, rules), {});
            !all.empty())
            std::fprintf(err,
                         "qx0z: station %s holds the most of them (%zu); --station-names=NAME,... takes only the "
                         "club's own stations\n",
                         all.front().station.c_str(), all.front().qsos);
        return std::nullopt;
    case ClubLog::Outcome::written: break;
    }
    for (const StationQsos& s : leftOut)
        std::fprintf(err, "qx0z: left out station %s's %zu QSOs: not among --station-names\n", s.station.c_str(),
                     s.qsos);
    // The one with the most, when the whole stream would not have made a log file.
    if (!leftOut.empty() && buildClubLog(messages.messages, station, rules).qsos > clubLogMaxQsos)
        std::fprintf(err, "qx0z: station %s's QSOs take the club past the %zu one log file can number\n",
                     leftOut.front().station.c_str(), clubLogMaxQsos);
    tellParametersDiffering(messages.messages, station, err);
    status = 0;
    return club;
}

bool written(const std::string& path, const std::string& bytes, bool force, std::FILE* err) {
    try {
        writeFileAtPath(path, bytes, force);
        return true;
    } catch (const PlatformError& failure) {
        if (failure.code() == fileAlreadyExists)
            std::fprintf(err, "qx0z: %s exists; --force replaces it\n", path.c_str());
        else
            std::fprintf(err, "qx0z: %s could not be written (error %d)\n", path.c_str(), failure.code());
        return false;
    }
}

int tellWritten(const ClubLog& club, const std::string& path, const RuleSet& rules, std::FILE* out) {
    for (const LeftOutDupe& dupe : club.dupes) std::fprintf(out, "%s\n", leftOutLine(dupe, rules).c_str());
    std::fprintf(out, "%zu QSOs written to %s, %zu dupes left out\n", club.qsos, path.c_str(), club.dupes.size());
    return club.dupes.empty() ? 0 : exitDupesLeftOut;
}

}  // namespace

int writeClubLog(const StreamReading& reading, const ClubMessages& messages, std::string_view station,
                 const std::vector<std::string>& trusted, const std::string& path, bool force, const RuleSet& rules,
                 std::FILE* out, std::FILE* err) {
    int status = 0;
    std::optional<ClubLog> club = clubLogOf(reading, messages, station, trusted, rules, err, status);
    if (!club) return status;
    std::string bytes =
        rules.detailLength > 0 ? logFileBytes(club->text, club->details, rules) : logFileBytes(club->text);
    if (!written(path, bytes, force, err)) return 1;
    return tellWritten(*club, path, rules, out);
}

int writeClubCabrillo(const StreamReading& reading, const ClubMessages& messages, std::string_view station,
                      const std::vector<std::string>& trusted, const std::string& path, bool force,
                      const RuleSet& rules, std::FILE* out, std::FILE* err) {
    if (!rules.exchange) {
        std::fprintf(err, "qx0z: a club of the %.*s rules holds no exchange; no Cabrillo file is written\n",
                     static_cast<int>(rules.name.size()), rules.name.data());
        return 1;
    }
    int status = 0;
    std::optional<ClubLog> club = clubLogOf(reading, messages, station, trusted, rules, err, status);
    if (!club) return status;
    EntrySummary summary = entrySummary(club->counts, club->parameters, rules);
    std::string bytes = cabrilloLog(rules, club->parameters, cabrilloQsos(club->text, club->details, rules),
                                    summary.claimedScore, "qx0z " QX0Z_VERSION);
    if (!written(path, bytes, force, err)) return 1;
    return tellWritten(*club, path, rules, out);
}

}  // namespace qx0z
