// Sharing the own log's changes as the state changes tell them, taking in the club's
// messages, and the status line.
#include "app/club_session.h"

#include <charconv>
#include <chrono>
#include <numeric>

#include "app/club_presence.h"
#include "log/club_run.h"
#include "log/club_worked.h"
#include "log/entry_summary.h"
#include "platform/free_memory.h"
#include "platform/posix/run_id.h"
#include "ui/state_changes.h"
#include "ui/status_facts.h"
#include "ui/status_line.h"

namespace qx0z {

namespace {

struct ProblemText {
    StreamProblem problem;
    std::string_view text;
};
constexpr ProblemText problemTexts[] = {
    {StreamProblem::notAuthorized, "NOT AUTHORIZED"},
    {StreamProblem::tlsFailed, "TLS FAILED"},
    {StreamProblem::noJetStream, "NO JETSTREAM"},
    {StreamProblem::streamUnavailable, "NO STREAM"},
};

// A serial sent again after a clash leaps ahead by up to 2^32, so that whoever took the
// ids after the last one seen has not taken the new one.
constexpr int idJumpShift = 32;

// So many news taken at once (a stream read to its end, another station's log loaded) that
// the memory they took is worth handing back once they are in the index.
constexpr std::size_t newsBurst = 1000;

// Takes the text only as a whole: "12" gives 12, while "12x", an empty text or a value beyond 64
// bits gives nothing.
std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A shared record in the journal: "RUN.SERIAL", RUN in 16 hex digits; a journal of the
// club's first messages holds the serial alone, of run 0.
std::string keyText(ClubQsoKey key) { return runIdText(key.run) + "." + std::to_string(key.serial); }

// The payload goes last because it may hold line ends itself; the subject and the id must not, as
// the reader splits at the first two.
std::string waitingPayload(const StreamMessage& m) { return m.subject + "\n" + m.id + "\n" + m.payload; }

}  // namespace

std::optional<ClubQsoKey> journalKey(std::string_view text) {
    std::size_t dot = text.find('.');
    if (dot == std::string_view::npos) {
        auto serial = number(text);
        return serial ? std::optional<ClubQsoKey>(ClubQsoKey{0, *serial}) : std::nullopt;
    }
    auto run = parseRunId(text.substr(0, dot));
    auto serial = number(text.substr(dot + 1));
    if (!run || !serial) return std::nullopt;
    return ClubQsoKey{*run, *serial};
}

std::string runsText(const std::vector<std::uint64_t>& runs) {
    std::string text;
    for (std::uint64_t run : runs) text += (text.empty() ? "" : " ") + runIdText(run);
    return text;
}

std::vector<std::uint64_t> journalRuns(std::string_view payload) {
    std::vector<std::uint64_t> runs;
    for (std::size_t at = 0; at < payload.size();) {
        std::size_t blank = std::min(payload.find(' ', at), payload.size());
        if (auto run = parseRunId(payload.substr(at, blank - at))) runs.push_back(*run);
        at = blank + 1;
    }
    return runs;
}

std::optional<StreamMessage> waitingMessage(std::string_view payload) {
    std::size_t first = payload.find('\n');
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t second = payload.find('\n', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    return StreamMessage{std::string(payload.substr(0, first)), std::string(payload.substr(first + 1, second - first - 1)),
                         std::string(payload.substr(second + 1))};
}

namespace {

// The keys of the shared records, as the journal keeps them.
std::string keysText(const std::vector<ClubQsoKey>& keys) {
    std::string text;
    for (ClubQsoKey key : keys) text += (text.empty() ? "" : " ") + keyText(key);
    return text;
}

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::string_view streamProblemText(StreamProblem problem) {
    for (const ProblemText& p : problemTexts)
        if (p.problem == problem) return p.text;
    return {};
}

ClubSession::ClubSession(SharedStream& stream, Outbox& outbox, std::string station, std::uint64_t run,
                         const RuleSet& rules)
    : stream_(stream),
      outbox_(outbox),
      station_(station),
      ownSubject_(clubSubject(station)),
      run_(run),
      rules_(rules),
      index_(station, rules),
      score_(station, rules) {}

void ClubSession::markOwn(ClubQsoKey key) {
    index_.markOwn(key);
    score_.markOwn(key);
}

// The servers' clock as the presence tells it; this laptop's own only where there is no
// presence to tell it.
std::int64_t ClubSession::serverNow() const {
    if (presence_ != nullptr)
        if (std::optional<std::int64_t> now = presence_->serverNow()) return *now;
    return nowNs();
}

ClubSession::Attached::Attached(System& sys, ClubSession& session) : sys_(sys), listening_(sys, session) {
    sys.clubIndex = &session.index_;
}

ClubSession::Attached::~Attached() { sys_.clubIndex = nullptr; }

void ClubSession::adopt(const LogText& text, const std::vector<ClubQsoKey>& keys) {
    if (keys.empty()) return;
    adopted_ = Adopted{text, keys};
}

// A message of the outbox, handed to the stream once its entry is on the disk.
void ClubSession::queue(const StreamMessage& m) {
    if (auto decoded = decodeClubMessage(m.subject, m.payload); decoded && decoded->station == station_) {
        given_.insert(decoded->key());
        outbox_.noteGiven(decoded->serial);
        if (decoded->kind == ClubMessageKind::logged) {
            waitingQsos_.insert(m.id);
            markOwn(decoded->key());
        }
    }
    toSend_.push_back(m);
}

void ClubSession::send(const ClubMessage& message, std::string& journal) {
    EncodedClubMessage encoded = encodeClubMessage(message);
    StreamMessage m{encoded.subject, encoded.id, encoded.payload};
    journal::appendEntry(journal, journal::clubWaiting, waitingPayload(m));
    outbox_.add(m);
    queue(m);
}

// A message of this run under its next serial.
ClubMessage ClubSession::ownMessage(ClubMessageKind kind) {
    ClubMessage m;
    m.kind = kind;
    m.station = station_;
    m.run = run_;
    m.serial = outbox_.nextSerial();
    m.rules = &rules_;
    return m;
}

void ClubSession::shareRecord(System& sys, std::size_t index, std::string& journal) {
    const LogText& text = sys.log.logText;
    std::size_t p = firstRecord + index * QSO_RECORD_LENGTH;
    ClubMessage m = ownMessage(ClubMessageKind::logged);
    m.code = recordCode(text, p);
    m.call = recordCall(text, p);
    m.hhmm = recordHour(text, p) + recordMinute(text, p);
    if (rules_.detailLength > 0) {
        std::size_t at = index * rules_.detailLength;
        const std::string& details = sys.log.details;
        m.detail = readDetail(at < details.size() ? std::string_view(details).substr(at, rules_.detailLength)
                                                  : std::string_view());
        m.detail.kilohertz.reset();  // not a word of the message
    }
    keys_.push_back(m.key());
    journal::appendEntry(journal, journal::clubShared, keyText(m.key()));
    send(m, journal);
}

void ClubSession::shareDeletion(std::size_t index, std::string& journal) {
    ClubMessage m = ownMessage(ClubMessageKind::deleted);
    m.targetRun = keys_[index].run;
    m.targetSerial = keys_[index].serial;
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
    journal::appendEntry(journal, journal::clubRemoved, std::to_string(index));
    send(m, journal);
}

void ClubSession::shareParameters(System& sys, std::string& journal) {
    if (parametersShared_ && sys.stationParameters == sharedParameters_) return;
    ClubMessage m = ownMessage(ClubMessageKind::parameters);
    m.parameters = sys.stationParameters;
    send(m, journal);
    sharedParameters_ = sys.stationParameters;
    parametersShared_ = true;
}

// The log the start-up put in place, matched to what the club already holds of it: the
// records the journal or the stream knows the serials of are shared already, the rest
// (logged by a run without the club, or an own log the stream does not hold) not yet.
void ClubSession::start(System& sys, std::string& journal) {
    started_ = true;
    startedAt_ = serverNow();
    if (!runs_.empty()) journal::appendEntry(journal, journal::clubRuns, runsText(runs_));
    // What waited in the last run's journal goes first, under the ids it had.
    for (const StreamMessage& m : outbox_.waiting()) queue(m);
    const std::size_t records = recordCount(sys.log.logText);
    if (restored_) {
        keys_.resize(std::min(keys_.size(), records));
    } else if (adopted_) {
        if (commonRecords(adopted_->text, sys.log.logText) == adopted_->keys.size()) {
            keys_ = adopted_->keys;
        } else {
            // Not the stream's log: the own log stands, and the stream's copies go.
            keys_ = adopted_->keys;
            while (!keys_.empty()) shareDeletion(keys_.size() - 1, journal);
        }
    }
    adopted_.reset();
    for (ClubQsoKey key : keys_) {
        markOwn(key);
        given_.insert(key);
    }
    for (std::size_t i = keys_.size(); i < records; ++i) shareRecord(sys, i, journal);
    shareParameters(sys, journal);
}

void ClubSession::changed(System& sys, const StateChange& change, std::string& journal) {
    using Kind = StateChange::Kind;
    countedVersion_.reset();  // the own log may have changed
    if (change.kind == Kind::started) {
        if (!started_) start(sys, journal);
        return;
    }
    if (!started_) return;  // the start takes the log as it then stands
    if (handedOver_) return;  // the name is another laptop's: its log is its own now
    switch (change.kind) {
    case Kind::qsoLogged: shareRecord(sys, change.record, journal); break;
    case Kind::qsoRemoved:
        if (change.record < keys_.size()) shareDeletion(change.record, journal);
        break;
    case Kind::loaded: {
        // Another log in place of the own one: the club loses the old QSOs and gets the
        // new. The new journal's snapshot carries all of it, so no entry of its own.
        std::string carried;
        while (!keys_.empty()) shareDeletion(keys_.size() - 1, carried);
        for (std::size_t i = 0; i < recordCount(sys.log.logText); ++i) shareRecord(sys, i, carried);
        shareParameters(sys, carried);
        break;
    }
    case Kind::parameters: shareParameters(sys, journal); break;
    default: break;
    }
}

void ClubSession::written(System&) {
    for (StreamMessage& m : toSend_) stream_.send(std::move(m));
    toSend_.clear();
}

// What a new journal must still know: the keys of the shared records and the messages
// not yet stored.
void ClubSession::carry(const System&, std::string& bytes) const {
    journal::appendEntry(bytes, journal::clubSerials, keysText(keys_));
    if (!runs_.empty()) journal::appendEntry(bytes, journal::clubRuns, runsText(runs_));
    for (const StreamMessage& m : outbox_.waiting()) journal::appendEntry(bytes, journal::clubWaiting, waitingPayload(m));
}

void ClubSession::replay(System&, const journal::Entry& entry) {
    std::string_view payload = entry.payload;
    switch (entry.kind) {
    case journal::clubSerials:
        keys_.clear();
        for (std::size_t start = 0; start < payload.size();) {
            std::size_t blank = std::min(payload.find(' ', start), payload.size());
            if (auto key = journalKey(payload.substr(start, blank - start))) keys_.push_back(*key);
            start = blank + 1;
        }
        for (ClubQsoKey key : keys_) outbox_.noteGiven(key.serial);
        break;
    case journal::clubShared:
        if (auto key = journalKey(payload)) {
            keys_.push_back(*key);
            outbox_.noteGiven(key->serial);
        }
        break;
    case journal::clubRemoved:
        if (auto index = number(payload); index && *index < keys_.size())
            keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(*index));
        break;
    case journal::clubWaiting:
        if (auto m = waitingMessage(payload)) outbox_.add(*m);
        break;
    case journal::clubStored: outbox_.acknowledged(payload); break;
    case journal::clubRuns: {
        // The earlier runs go before this one, each once.
        std::vector<std::uint64_t> runs = journalRuns(payload);
        for (std::uint64_t run : runs_)
            if (std::find(runs.begin(), runs.end(), run) == runs.end()) runs.push_back(run);
        runs_ = std::move(runs);
        break;
    }
    default: return;
    }
    restored_ = true;
}

void ClubSession::stored(const std::string& id, std::string& storedEntries) {
    // A lost entry only means the message is sent again, and stored once for its id.
    journal::appendEntry(storedEntries, journal::clubStored, id);
    outbox_.acknowledged(id);
    waitingQsos_.erase(id);
}

// The id was taken by a message this station never sent (guessed, or copied from the
// stream), so the stream will never hold this one under it: it goes again under a serial
// that nobody can have guessed from the last ones, and the clash is counted and shown.
void ClubSession::resend(const StreamMessage& taken, std::string& storedEntries, std::string& sentEntries) {
    ++idClashes_;
    stored(taken.id, storedEntries);
    std::optional<ClubMessage> m = readClubMessage(taken.subject, taken.payload, &rules_).message;
    if (!m) return;
    const bool qso = m->kind == ClubMessageKind::logged;
    auto record = std::find(keys_.begin(), keys_.end(), m->key());
    // A QSO deleted here meanwhile is better never shared.
    if (qso && record == keys_.end()) return;
    m->run = run_;
    m->serial = outbox_.nextSerial() + 1 + (newRunId() >> idJumpShift);
    outbox_.noteGiven(m->serial);
    if (qso) {
        *record = m->key();
        journal::appendEntry(sentEntries, journal::clubSerials, keysText(keys_));
    }
    send(*m, sentEntries);
}

void ClubSession::weighDuplicates(std::string& storedEntries, std::string& sentEntries) {
    auto unread = std::stable_partition(duplicates_.begin(), duplicates_.end(),
                                        [this](const auto& d) { return d.second > lastSequence_; });
    std::vector<std::pair<std::string, std::uint64_t>> read(unread, duplicates_.end());
    duplicates_.erase(unread, duplicates_.end());
    const std::vector<StreamMessage> waiting = outbox_.waiting();
    for (const auto& [taken, sequence] : read) {
        const std::string& id = taken;  // a name the lambda can take: clang 14 takes no binding
        auto m = std::find_if(waiting.begin(), waiting.end(), [&id](const StreamMessage& w) { return w.id == id; });
        if (m == waiting.end()) continue;
        auto held = ownPayloads_.find(sequence);
        if (held != ownPayloads_.end() && held->second == m->payload)
            stored(id, storedEntries);
        else
            resend(*m, storedEntries, sentEntries);
    }
}

void ClubSession::take(const StreamNews& news, std::string& storedEntries, std::string& sentEntries) {
    switch (news.kind) {
    case StreamNews::Kind::message:
        if (news.sequence != 0 && news.sequence <= lastSequence_) break;
        lastSequence_ = std::max(lastSequence_, news.sequence);
        if (news.sequence != 0 && news.subject == ownSubject_) ownPayloads_[news.sequence] = news.payload;
        if (!duplicates_.empty()) weighDuplicates(storedEntries, sentEntries);
        {
            ClubDecoding read = readClubMessage(news.subject, news.payload, &rules_);
            if (read.refusal == ClubRefusal::notTheClubs) break;
            if (!read.message) {
                // Never shown, but never in silence either.
                std::string station = shownSubjectStation(news.subject);
                if (read.refusal == ClubRefusal::otherRules) {
                    OtherRules& other = otherRules_[station];
                    other.rules = read.otherRules;
                    ++other.messages;
                } else {
                    ++dropped_[station];
                }
                break;
            }
            const ClubMessage& m = *read.message;
            // What the stream stored before this program began, the start-up has weighed.
            if (m.station == station_ && !given_.contains(m.key()) && startedAt_ != 0 && news.storedAt >= startedAt_)
                heardElsewhereAt_ = std::max(heardElsewhereAt_, news.storedAt);
            if (presence_ != nullptr) {
                presence_->observeServerTime(news.storedAt);
                if (m.kind == ClubMessageKind::logged) presence_->loggedAt(m.station, news.storedAt);
            }
            index_.apply(m);
            score_.apply(m);
        }
        break;
    case StreamNews::Kind::acknowledged:
        if (!news.duplicate) {
            stored(news.id, storedEntries);
        } else {
            duplicates_.emplace_back(news.id, news.sequence);
            weighDuplicates(storedEntries, sentEntries);
        }
        break;
    case StreamNews::Kind::link:
        link_ = ClubLink{news.connected, news.storing, news.servers, news.problem};
        break;
    }
}

void ClubSession::woken(System& sys) {
    if (presence_ != nullptr) {
        presence_->woken(sys);
        if (presence_->takenOver() && !handedOver_) {
            // What waits goes on to the stream under the ids it has, once each; what is
            // logged from now on stays here.
            handedOver_ = static_cast<int>(waitingQsos_.size());
            recordsAtTakeover_ = recordCount(sys.log.logText);
            countedVersion_.reset();
            presence_->stop();
            showTakenOver(sys, station_, *handedOver_);
        }
    }
    std::string storedEntries, sentEntries;
    std::vector<StreamNews> news = stream_.takeNews();
    for (const StreamNews& n : news) take(n, storedEntries, sentEntries);
    if (sentEntries.empty()) {
        appendJournalLater(sys, storedEntries);
    } else {
        appendJournalNow(sys, storedEntries + sentEntries);
        written(sys);
    }
    if (news.size() >= newsBurst) {
        news = {};
        giveBackFreedMemory();
    }
    showStatus(sys);
}

void ClubSession::showStatus(System& sys) {
    // Figured again only when a count changed: the program shows the status after every wait.
    if (countedVersion_ != score_.version()) {
        // The QSOs a laptop taken over logs afterwards are its own, none of the club's.
        clubCounts_ = score_.counts(sys.log.logText, handedOver_ ? recordsAtTakeover_ : SIZE_MAX);
        countedVersion_ = score_.version();
    }
    QsoLog club;
    club.bandModeCounts = clubCounts_;
    ClubStatus status{.station = station_,
                      .connected = link_.connected,
                      .servers = link_.servers,
                      .problem = std::string(streamProblemText(link_.problem)),
                      .waiting = static_cast<int>(waitingQsos_.size()),
                      .notStored = !link_.storing,
                      .inUse = heardElsewhereAt_ != 0 && serverNow() - heardElsewhereAt_ < nameInUseNs,
                      .openServer = withoutCredentials_ && link_.connected,
                      .takenOver = handedOver_,
                      .stationsHeard = index_.stationsHeard(),
                      .total = std::accumulate(club.bandModeCounts.begin(), club.bandModeCounts.end(), 0LL),
                      .score = claimedScore(club, sys.stationParameters, sys.rules),
                      .idClashes = idClashes_};
    for (const auto& [subject, count] : dropped_) status.dropped.push_back({subject, count});
    for (const auto& [station, other] : otherRules_)
        status.otherRules.push_back({station, other.rules ? std::string(other.rules->name) : "", other.messages});
    if (presence_ != nullptr) presence_->fill(sys, score_, status);
    showClubStatus(sys, status);
}

}  // namespace qx0z
