// The club's log as a file, and a station taken over from the stream.
#include "app/club_takeover.h"

#include "app/club_session.h"
#include "log/log_file.h"
#include "platform/platform_error.h"
#include "platform/posix/posix_file_system.h"
#include "ui/journal_state.h"

namespace qx0z {

namespace {

// Works on stream news that has already been read: it decodes the club's messages, writes them out
// as one log file, tells how lately a station's name was heard, and puts a station's own log back
// into the running system. Writing goes through a row of refusals before the file is touched, and
// its exit status tells them apart. Restoring changes the system only when its own log is empty.
constexpr std::int64_t nsPerSecond = 1000LL * 1000 * 1000;

}  // namespace

std::vector<ClubMessage> clubMessages(const std::vector<StreamNews>& news) {
    std::vector<ClubMessage> messages;
    // News that is no message, or does not decode, is left out without a word.
    for (const StreamNews& n : news)
        if (n.kind == StreamNews::Kind::message)
            if (auto m = decodeClubMessage(n.subject, n.payload)) messages.push_back(std::move(*m));
    return messages;
}

int writeClubLog(const StreamReading& reading, std::string_view station, const std::string& path, bool force,
                 std::FILE* out, std::FILE* err) {
    // A partial reading could lack QSOs or deletions, so a log built from it would look whole and
    // be wrong.
    if (!reading.complete) {
        std::fprintf(err, "qx0z: the club's stream could not be read to its end; nothing written\n");
        return 1;
    }
    ClubLog club = buildClubLog(clubMessages(reading.news), station);
    switch (club.outcome) {
        case ClubLog::Outcome::noParameters:
            // The name is a view without a sure end mark, so its length is passed along with it.
            std::fprintf(err,
                         "qx0z: station %.*s has shared no station parameters on the club's stream; nothing written\n",
                         static_cast<int>(station.size()), station.data());
            return 1;
        case ClubLog::Outcome::tooManyQsos:
            std::fprintf(err,
                         "qx0z: the club has %zu QSOs, more than the %zu one log file can number; nothing written\n",
                         club.qsos, clubLogMaxQsos);
            return exitTooManyQsos;
        case ClubLog::Outcome::written:
            break;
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
    // Listed only after the write succeeded. Dupes left out still give a nonzero status although
    // the file is there.
    for (const LeftOutDupe& dupe : club.dupes) std::fprintf(out, "%s\n", leftOutLine(dupe).c_str());
    std::fprintf(out, "%zu QSOs written to %s, %zu dupes left out\n", club.qsos, path.c_str(), club.dupes.size());
    return club.dupes.empty() ? 0 : exitDupesLeftOut;
}

std::optional<long long> nameHeardAgo(const std::vector<StreamNews>& news, std::string_view station,
                                      std::int64_t nowNs) {
    std::int64_t newest = 0;
    for (const StreamNews& n : news) {
        // A stored time of 0 means none is known, and 0 also stands for "not heard" below.
        if (n.kind != StreamNews::Kind::message || n.storedAt == 0) continue;
        auto m = decodeClubMessage(n.subject, n.payload);
        if (m && m->station == station) newest = std::max(newest, n.storedAt);
    }
    // A message 12.5 seconds old gives 12, and one exactly 60 seconds old gives nothing. A stamp
    // ahead of this laptop's clock counts as 0 seconds.
    if (newest == 0 || nowNs - newest >= nameInUseNs) return std::nullopt;
    return std::max<std::int64_t>(0, nowNs - newest) / nsPerSecond;
}

Recovery restoreFromStream(System& sys, const StationFromStream& station) {
    // An own log with any record wins over the stream.
    if (station.serials.empty() || recordCount(sys.log.logText) > 0) return {};
    sys.log = station.log;
    sys.stationParameters = station.parameters;
    sys.unsavedChanges = true;  // no file holds it
    // Begun after the log and parameters are set, so that the journal starts from them.
    beginJournal(sys);
    Recovery r;
    r.kind = Recovery::Kind::recovered;
    r.qsos = station.serials.size();
    // With 3 QSOs the newest record lies 2 lengths behind the first; the test for empty serials
    // above keeps the subtraction from wrapping.
    std::size_t newest = firstRecord + (r.qsos - 1) * QSO_RECORD_LENGTH;
    r.newestTime = recordHour(sys.log.logText, newest) + ":" + recordMinute(sys.log.logText, newest);
    r.source = "from the club's stream";
    return r;
}

}  // namespace qx0z
