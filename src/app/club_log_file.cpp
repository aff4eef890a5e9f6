// Writing the club's log as a file.
#include "app/club_log_file.h"

#include <algorithm>
#include <utility>

#include "app/exit_statuses.h"
#include "log/club_log.h"
#include "log/log_file.h"
#include "platform/plain_files.h"
#include "platform/platform_error.h"

namespace qx0z {

namespace {

struct StationQsos {
    std::string station;
    std::size_t qsos = 0;
};

// The stations of `counts` not among `trusted`, those with the most QSOs first.
std::vector<StationQsos> untrustedStations(const std::map<std::string, std::size_t>& counts,
                                           const std::vector<std::string>& trusted) {
    std::vector<StationQsos> out;
    for (const auto& [station, qsos] : counts)
        if (std::find(trusted.begin(), trusted.end(), station) == trusted.end()) out.push_back({station, qsos});
    std::stable_sort(out.begin(), out.end(), [](const StationQsos& a, const StationQsos& b) { return a.qsos > b.qsos; });
    return out;
}

}  // namespace

int writeClubLog(const StreamReading& reading, const std::vector<ClubMessage>& messages, std::string_view station,
                 const std::vector<std::string>& trusted, const std::string& path, bool force, std::FILE* out,
                 std::FILE* err) {
    if (!reading.complete) {
        std::string_view why = whyNotRead(reading);
        std::fprintf(err, "qx0z: the club's stream could not be read: %.*s; nothing written\n",
                     static_cast<int>(why.size()), why.data());
        return 1;
    }
    // Whoever is not named stays out, however much of the stream is theirs.
    std::vector<StationQsos> leftOut;
    std::vector<ClubMessage> kept;
    if (!trusted.empty()) {
        leftOut = untrustedStations(liveQsosByStation(messages), trusted);
        for (const ClubMessage& m : messages)
            if (std::find(trusted.begin(), trusted.end(), m.station) != trusted.end()) kept.push_back(m);
    }
    ClubLog club = buildClubLog(trusted.empty() ? messages : kept, station);
    switch (club.outcome) {
    case ClubLog::Outcome::noParameters:
        std::fprintf(err, "qx0z: station %.*s has shared no station parameters on the club's stream; nothing written\n",
                     static_cast<int>(station.size()), station.data());
        return 1;
    case ClubLog::Outcome::tooManyQsos:
        if (!trusted.empty()) {
            std::fprintf(err,
                         "qx0z: the stations named hold %zu QSOs, more than the %zu one log file can number; "
                         "nothing written\n",
                         club.qsos, clubLogMaxQsos);
            return exitTooManyQsos;
        }
        std::fprintf(err, "qx0z: the club has %zu QSOs, more than the %zu one log file can number; nothing written\n",
                     club.qsos, clubLogMaxQsos);
        if (std::vector<StationQsos> all = untrustedStations(liveQsosByStation(messages), {}); !all.empty())
            std::fprintf(err,
                         "qx0z: station %s holds the most of them (%zu); --station-names=NAME,... takes only the "
                         "club's own stations\n",
                         all.front().station.c_str(), all.front().qsos);
        return exitTooManyQsos;
    case ClubLog::Outcome::written: break;
    }
    try {
        writeFileAtPath(path, logFileBytes(club.text), force);
    } catch (const PlatformError& failure) {
        if (failure.code() == fileAlreadyExists)
            std::fprintf(err, "qx0z: %s exists; --force replaces it\n", path.c_str());
        else
            std::fprintf(err, "qx0z: %s could not be written (error %d)\n", path.c_str(), failure.code());
        return 1;
    }
    for (const StationQsos& s : leftOut)
        std::fprintf(err, "qx0z: left out station %s's %zu QSOs: not among --station-names\n", s.station.c_str(),
                     s.qsos);
    // The one with the most, when the whole stream would not have made a log file.
    if (!leftOut.empty() && buildClubLog(messages, station).qsos > clubLogMaxQsos)
        std::fprintf(err, "qx0z: station %s's QSOs take the club past the %zu one log file can number\n",
                     leftOut.front().station.c_str(), clubLogMaxQsos);
    for (const LeftOutDupe& dupe : club.dupes) std::fprintf(out, "%s\n", leftOutLine(dupe).c_str());
    std::fprintf(out, "%zu QSOs written to %s, %zu dupes left out\n", club.qsos, path.c_str(), club.dupes.size());
    return club.dupes.empty() ? 0 : exitDupesLeftOut;
}

}  // namespace qx0z
