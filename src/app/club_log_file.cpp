// Writing the club's log as a file.
#include "app/club_log_file.h"

#include "app/exit_statuses.h"
#include <map>

#include "log/club_log.h"
#include "log/club_presence.h"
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

}  // namespace

int writeClubLog(const StreamReading& reading, const std::vector<ClubMessage>& messages, std::string_view station,
                 const std::string& path, bool force, std::FILE* out, std::FILE* err) {
    if (!reading.complete) {
        std::string_view why = whyNotRead(reading);
        std::fprintf(err, "qx0z: the club's stream could not be read: %.*s; nothing written\n",
                     static_cast<int>(why.size()), why.data());
        return 1;
    }
    ClubLog club = buildClubLog(messages, station);
    switch (club.outcome) {
    case ClubLog::Outcome::noParameters:
        std::fprintf(err, "qx0z: station %.*s has shared no station parameters on the club's stream; nothing written\n",
                     static_cast<int>(station.size()), station.data());
        return 1;
    case ClubLog::Outcome::tooManyQsos:
        std::fprintf(err, "qx0z: the club has %zu QSOs, more than the %zu one log file can number; nothing written\n",
                     club.qsos, clubLogMaxQsos);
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
    tellParametersDiffering(messages, station, err);
    for (const LeftOutDupe& dupe : club.dupes) std::fprintf(out, "%s\n", leftOutLine(dupe).c_str());
    std::fprintf(out, "%zu QSOs written to %s, %zu dupes left out\n", club.qsos, path.c_str(), club.dupes.size());
    return club.dupes.empty() ? 0 : exitDupesLeftOut;
}

}  // namespace qx0z
