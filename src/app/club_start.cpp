// The club's start and end around the program's run.
#include "app/club_start.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <unordered_set>

#include "app/club_log_file.h"
#include "app/club_name_check.h"
#include "app/club_server.h"
#include "app/exit_statuses.h"
#include "app/start_refusal.h"
#include "app/stream_reading.h"
#include "platform/nats/nats_presence.h"
#include "platform/nats/nats_stream.h"
#include "platform/posix/run_id.h"
#include "ui/status_line.h"

namespace qx0z {

namespace {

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

using ClubFileWriter = int (*)(const StreamReading&, const ClubMessages&, std::string_view,
                               const std::vector<std::string>&, const std::string&, bool, const RuleSet&, std::FILE*,
                               std::FILE*);

// The whole stream's messages as the club's log of `rules` takes them, written by `write`.
int writeFromStream(ClubFileWriter write, NatsStreamSettings settings, const std::string& station,
                    const std::vector<std::string>& trusted, const std::string& path, bool force,
                    const RuleSet& rules) {
    ClubMessages messages;
    StreamReading reading = readWholeStream(std::move(settings), [&messages, &rules](StreamNews& news) {
        if (news.kind == StreamNews::Kind::message) messages.take(news.subject, news.payload, rules);
    });
    return write(reading, messages, station, trusted, path, force, rules, stdout, stderr);
}

}  // namespace

int writeClubLogFromStream(NatsStreamSettings settings, const std::string& station,
                           const std::vector<std::string>& trusted, const std::string& path, bool force,
                           const RuleSet& rules) {
    return writeFromStream(writeClubLog, std::move(settings), station, trusted, path, force, rules);
}

int writeClubCabrilloFromStream(NatsStreamSettings settings, const std::string& station,
                                const std::vector<std::string>& trusted, const std::string& path, bool force,
                                const RuleSet& rules) {
    return writeFromStream(writeClubCabrillo, std::move(settings), station, trusted, path, force, rules);
}

int reportClubStreamOf(NatsStreamSettings settings, std::FILE* out, std::FILE* err) {
    {
        // The presence bucket is made with the stream, by whoever may make them.
        NatsPresence presence(settings, "", [] {});
        presence.waitUntilCaughtUp(std::chrono::steady_clock::now() + std::chrono::milliseconds(streamReadingLimitMs));
    }
    return reportClubStream(readWholeStream(std::move(settings), [](StreamNews&) {}), out, err);
}

// Serials go on from the clock, so that a restarted station gives none twice, and from
// what the stream and the journal know the station gave.
ClubStart::ClubStart(NatsStreamSettings settings, std::string station, const RuleSet& rules)
    : station_(std::move(station)),
      withoutCredentials_(withoutCredentials(settings)),
      rules_(rules),
      stream_(std::make_unique<NatsStream>(settings,
                                           [this] {
                                               if (Keyboard* keyboard = wakeTarget_.load()) keyboard->wake();
                                           })),
      presenceBucket_(std::make_unique<NatsPresence>(std::move(settings), presenceKey(station_),
                                                     [this] {
                                                         if (Keyboard* keyboard = wakeTarget_.load()) keyboard->wake();
                                                     })),
      run_(newRunId()),
      presence_(*presenceBucket_, station_, run_),
      outbox_(nowMs()),
      session_(*stream_, outbox_, station_, run_, rules) {
    if (withoutCredentials_) session_.connectsWithoutCredentials();
    session_.usePresence(&presence_, run_);
}

ClubStart::~ClubStart() {
    attached_.reset();
    wakeTarget_ = nullptr;
    presenceBucket_.reset();
    stream_.reset();
    NatsStream::closeLibrary();
}

namespace {

// How long the start waits for the presence bucket's entries: a server that answers gives
// them within milliseconds; one that cannot keep the bucket must not hold the start up.
constexpr auto presenceReadingLimit = std::chrono::milliseconds(3000);
// How long a refused start waits for the stream to store what waited in its journal.
constexpr auto handOverLimit = std::chrono::milliseconds(5000);

// The messages the journal's run had not seen stored, oldest first.
std::vector<StreamMessage> journalWaiting(const journal::Decoded& journal) {
    MemoryOutbox outbox(0);
    for (const journal::Entry& entry : journal.entries) {
        if (entry.kind == journal::clubWaiting) {
            if (auto m = waitingMessage(entry.payload)) outbox.add(*m);
        } else if (entry.kind == journal::clubStored) {
            outbox.acknowledged(entry.payload);
        }
    }
    return outbox.waiting();
}

// The keys of the QSOs the journal's runs shared, those still waiting included.
std::set<ClubQsoKey> journalKeys(const journal::Decoded& journal) {
    std::set<ClubQsoKey> keys;
    for (const journal::Entry& entry : journal.entries) {
        std::string_view payload = entry.payload;
        if (entry.kind == journal::clubShared || entry.kind == journal::clubSerials) {
            for (std::size_t at = 0; at < payload.size();) {
                std::size_t blank = std::min(payload.find(' ', at), payload.size());
                if (auto key = journalKey(payload.substr(at, blank - at))) keys.insert(*key);
                at = blank + 1;
            }
        } else if (entry.kind == journal::clubWaiting) {
            if (auto m = waitingMessage(payload))
                if (auto decoded = decodeClubMessage(m->subject, m->payload)) keys.insert(decoded->key());
        }
    }
    return keys;
}

}  // namespace

int ClubStart::refuse(const journal::Decoded* journal, long long secondsAgo, std::FILE* err) {
    if (journal != nullptr) {
        // They were made on the air and belong in the entry, whoever has the name now.
        std::unordered_set<std::string> unstored;
        for (StreamMessage& m : journalWaiting(*journal)) {
            unstored.insert(m.id);
            stream_->send(std::move(m));
        }
        const std::size_t handed = unstored.size();
        auto until = std::chrono::steady_clock::now() + handOverLimit;
        while (!unstored.empty() && stream_->waitForNews(until))
            for (const StreamNews& news : stream_->takeNews())
                if (news.kind == StreamNews::Kind::acknowledged) unstored.erase(news.id);
        if (handed > 0)
            std::fprintf(err, "qx0z: %zu of this laptop's QSOs handed to the club's stream, %zu not stored yet\n",
                         handed - unstored.size(), unstored.size());
    }
    return refuseStart(nameInUse(station_, secondsAgo), "start with --takeover to go on as " + station_ + " here",
                       exitNameInUse);
}

int ClubStart::prepare(const journal::Decoded* journal, bool takeover, std::FILE* out, std::FILE* err) {
    const bool ownRestart = journal != nullptr && journalKnowsTheClub(*journal);
    // The bucket is read meanwhile, on its own connection.
    const auto presenceDeadline = std::chrono::steady_clock::now() + presenceReadingLimit;
    // The station's own messages alone: the others come to the index in the background,
    // while the first screens are shown. A laptop's own restart has its log from its
    // journal and reads them only to see whether another laptop went on under its name:
    // with the servers away it does not wait long for them.
    const auto readingLimit = ownRestart ? std::chrono::milliseconds(presenceReadingLimit)
                                         : std::chrono::milliseconds(streamReadingLimitMs);
    SubjectReading reading = stream_->readSubject(clubSubject(station_), readingLimit, [err] { tellSlow(err); });
    if (reading.problem == StreamProblem::noJetStream) tellNoJetStream(err);
    std::vector<ClubMessage> own;
    for (const StreamNews& news : reading.messages) {
        auto m = readClubMessage(news.subject, news.payload, &rules_).message;
        if (!m || m->station != station_) continue;
        presence_.observeServerTime(news.storedAt);
        own.push_back(std::move(*m));
    }
    presenceBucket_->waitUntilCaughtUp(presenceDeadline);
    presence_.takeNews();
    // Another laptop's program holds the name now, by the servers' clock; an earlier run
    // of this folder's journal is this laptop's own, crashed or killed.
    std::vector<std::uint64_t> ownRuns;
    if (ownRestart)
        for (const journal::Entry& entry : journal->entries)
            if (entry.kind == journal::clubRuns)
                for (std::uint64_t run : journalRuns(entry.payload)) ownRuns.push_back(run);
    if (auto holder = presence_.otherRunOnName();
        holder && std::find(ownRuns.begin(), ownRuns.end(), holder->run) == ownRuns.end()) {
        if (!takeover) return refuse(ownRestart ? journal : nullptr, holder->secondsAgo, err);
        std::fprintf(out, "%s\n", takeoverNotice(station_, holder->secondsAgo).c_str());
        if (auto now = presence_.serverNow()) session_.heardElsewhere(*now - holder->secondsAgo * 1'000'000'000LL);
    }
    if (ownRestart) {
        // A QSO of the name that none of this journal's runs logged, stored after its last
        // shared one: another laptop went on as this station meanwhile (and may be gone
        // again, its presence expired). A run of the journal's is this laptop's whatever
        // became of its QSOs since (deleted, or left out of a journal begun anew); the
        // club's first messages carried no run, and their keys tell.
        std::set<ClubQsoKey> keys = journalKeys(*journal);
        std::int64_t lastShared = 0, newestOther = 0;
        for (const StreamNews& news : reading.messages) {
            auto m = decodeClubMessage(news.subject, news.payload);
            if (!m || m->station != station_ || m->kind != ClubMessageKind::logged) continue;
            const bool ownRun = m->run != 0 && std::find(ownRuns.begin(), ownRuns.end(), m->run) != ownRuns.end();
            if (ownRun || keys.contains(m->key()))
                lastShared = std::max(lastShared, news.storedAt);
            else
                newestOther = std::max(newestOther, news.storedAt);
        }
        if (newestOther > lastShared && !takeover) {
            std::int64_t now = presence_.serverNow().value_or(newestOther);
            return refuse(journal, std::max<std::int64_t>(0, now - newestOther) / 1'000'000'000LL, err);
        }
        return 0;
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
