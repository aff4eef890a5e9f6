// The club's start and end around the program's run.
#include "app/club_start.h"

#include <chrono>

#include "app/club_log_file.h"
#include "app/club_name_check.h"
#include "app/club_server.h"
#include "app/exit_statuses.h"
#include "app/start_refusal.h"
#include "app/stream_reading.h"
#include "platform/nats/nats_stream.h"
#include "platform/posix/run_id.h"
#include "ui/status_line.h"

namespace qx0z {

namespace {

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::uint64_t nowMs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

void tellSlow(std::FILE* err) {
    std::fprintf(err, "qx0z: waiting for the club's stream, up to %d s\n", streamReadingLimitMs / 1000);
}

}  // namespace

bool journalKnowsTheClub(const journal::Decoded& journal) {
    for (const journal::Entry& entry : journal.entries)
        if (journal::isClubKind(entry.kind)) return true;
    return false;
}

std::optional<NatsStreamSettings> clubStreamSettings(const PlatformOptions& options, std::FILE* err) {
    NatsStreamSettings settings{.urls = options.clubUrls,
                                .clientName = options.station.empty() ? "qx0z" : "qx0z " + options.station,
                                .streamName = std::string(clubStreamName),
                                .subjects = std::string(clubSubjects)};
    if (!options.clubCredentials.empty()) {
        std::optional<ClubCredentials> credentials = loadClubCredentials(options, err);
        if (!credentials) return std::nullopt;
        settings.credentials = natsCredentials(*credentials);
        // Only the organiser may make the stream on the club's own server.
        settings.createsStream = credentials->isOrganiser();
    }
    return settings;
}

namespace {

// The whole stream read, its messages handed to `take`.
StreamReading readWholeStream(NatsStreamSettings settings, const std::function<void(StreamNews&)>& take) {
    StreamReading reading;
    {
        NatsStream stream(std::move(settings), [] {});
        reading = readStreamToEnd(stream, std::chrono::milliseconds(streamReadingLimitMs), take,
                                  [] { tellSlow(stderr); });
    }
    NatsStream::closeLibrary();
    return reading;
}

}  // namespace

namespace {

// The whole stream's messages as the club's log of `rules` takes them.
StreamReading readClubMessages(NatsStreamSettings settings, const RuleSet& rules, ClubMessages& messages) {
    return readWholeStream(std::move(settings), [&messages, &rules](StreamNews& news) {
        if (news.kind == StreamNews::Kind::message) messages.take(news.subject, news.payload, rules);
    });
}

}  // namespace

int writeClubLogFromStream(NatsStreamSettings settings, const std::string& station,
                           const std::vector<std::string>& trusted, const std::string& path, bool force,
                           const RuleSet& rules) {
    ClubMessages messages;
    StreamReading reading = readClubMessages(std::move(settings), rules, messages);
    return writeClubLog(reading, messages, station, trusted, path, force, rules, stdout, stderr);
}

int writeClubCabrilloFromStream(NatsStreamSettings settings, const std::string& station,
                                const std::vector<std::string>& trusted, const std::string& path, bool force,
                                const RuleSet& rules) {
    ClubMessages messages;
    StreamReading reading = readClubMessages(std::move(settings), rules, messages);
    return writeClubCabrillo(reading, messages, station, trusted, path, force, rules, stdout, stderr);
}

int reportClubStreamOf(NatsStreamSettings settings, std::FILE* out, std::FILE* err) {
    return reportClubStream(readWholeStream(std::move(settings), [](StreamNews&) {}), out, err);
}

// Serials go on from the clock, so that a restarted station gives none twice, and from
// what the stream and the journal know the station gave.
ClubStart::ClubStart(NatsStreamSettings settings, std::string station, const RuleSet& rules)
    : station_(std::move(station)),
      withoutCredentials_(withoutCredentials(settings)),
      rules_(rules),
      stream_(std::make_unique<NatsStream>(std::move(settings),
                                           [this] {
                                               if (Keyboard* keyboard = wakeTarget_.load()) keyboard->wake();
                                           })),
      outbox_(nowMs()),
      session_(*stream_, outbox_, station_, newRunId(), rules) {
    if (withoutCredentials_) session_.connectsWithoutCredentials();
}

ClubStart::~ClubStart() {
    attached_.reset();
    wakeTarget_ = nullptr;
    stream_.reset();
    NatsStream::closeLibrary();
}

int ClubStart::prepare(bool journalKnowsTheClub, bool takeover, std::FILE* out, std::FILE* err) {
    if (journalKnowsTheClub) return 0;
    // The station's own messages alone: the others come to the index in the background,
    // while the first screens are shown.
    SubjectReading reading = stream_->readSubject(clubSubject(station_), std::chrono::milliseconds(streamReadingLimitMs),
                                                  [err] { tellSlow(err); });
    if (reading.problem == StreamProblem::noJetStream) tellNoJetStream(err);
    std::vector<ClubMessage> own;
    std::int64_t newestOwn = 0;
    for (const StreamNews& news : reading.messages) {
        auto m = readClubMessage(news.subject, news.payload, &rules_).message;
        if (!m || m->station != station_) continue;
        newestOwn = std::max(newestOwn, news.storedAt);
        own.push_back(std::move(*m));
    }
    // Read before this program said anything, every message of the name comes from another.
    if (auto ago = nameHeardAgo(newestOwn, nowNs())) {
        if (!takeover)
            return refuseStart(nameInUse(station_, *ago), "start with --takeover to go on as " + station_ + " here",
                               exitNameInUse);
        std::fprintf(out, "%s\n", takeoverNotice(station_, *ago).c_str());
        session_.heardElsewhere(newestOwn);
    }
    // Only the whole of them tells the station's own log: without it the station starts
    // empty, as a new one, and the stream's QSOs of its name count as the club's.
    if (reading.complete) {
        takenOver_ = stationFromStream(own, station_, rules_);
        outbox_.noteGiven(takenOver_->lastSerial);
        session_.adopt(takenOver_->log.logText, takenOver_->keys);
    }
    return 0;
}

void ClubStart::attach(System& sys, Keyboard& keyboard) {
    attached_.emplace(sys, session_);
    // Beside the opening screen already, so that the screen does not move over when the
    // club's first news comes, after the screen's animation.
    showStatusPanel(sys);
    wakeTarget_ = &keyboard;
    keyboard.wake();  // for the news that came before there was a keyboard
}

void ClubStart::detach(std::FILE* err) {
    if (session_.link().problem == StreamProblem::noJetStream) tellNoJetStream(err);
    for (const auto& [station, other] : session_.otherRules())
        std::fprintf(err, "qx0z: station %s logs by %s rules, this one by the %.*s rules: %d %s left out\n",
                     station.c_str(), other.rules ? ("the " + std::string(other.rules->name)).c_str() : "unknown",
                     static_cast<int>(rules_.name.size()), rules_.name.data(), other.messages,
                     other.messages == 1 ? "message of it was" : "messages of it were");
    attached_.reset();
    wakeTarget_ = nullptr;
}

void ClubStart::tellNoJetStream(std::FILE* err) {
    if (toldNoJetStream_) return;
    toldNoJetStream_ = true;
    std::fprintf(err,
                 "qx0z: the club's server runs without JetStream, so it stores no QSOs; "
                 "start it with JetStream on (nats-server -js)\n");
}

}  // namespace qx0z
