// Sharing the own log's changes, taking in the club's messages, and the status line.
#include "app/club_session.h"

#include <charconv>
#include <chrono>
#include <numeric>

#include "log/club_worked.h"
#include "logging/log_screen.h"
#include "platform/cp437.h"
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
    {StreamProblem::streamUnavailable, "NO STREAM"},
};

constexpr std::string_view separator = "·"_cp;

std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string waitingPayload(const StreamMessage& m) { return m.subject + "\n" + m.id + "\n" + m.payload; }

std::optional<StreamMessage> waitingMessage(std::string_view payload) {
    std::size_t first = payload.find('\n');
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t second = payload.find('\n', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    return StreamMessage{std::string(payload.substr(0, first)), std::string(payload.substr(first + 1, second - first - 1)),
                         std::string(payload.substr(second + 1))};
}

}  // namespace

std::string_view streamProblemText(StreamProblem problem) {
    for (const ProblemText& p : problemTexts)
        if (p.problem == problem) return p.text;
    return {};
}

std::string clubStatusText(std::string_view station, int servers, StreamProblem problem, int waiting,
                           int stationsHeard, long long total, long long score) {
    std::string text(station);
    text += separator;
    if (servers > 0) {
        text += std::to_string(servers) + " SRV";
    } else {
        text += "OFFLINE " + std::to_string(waiting);
        if (std::string_view why = streamProblemText(problem); !why.empty()) text += std::string(separator) + std::string(why);
    }
    text += std::string(separator) + std::to_string(stationsHeard) + " STN";
    text += std::string(separator) + std::to_string(total) + " QSO";
    text += std::string(separator) + std::to_string(score) + " PTS";
    return text;
}

ClubSession::ClubSession(SharedStream& stream, Outbox& outbox, std::string station)
    : stream_(stream), outbox_(outbox), station_(station), index_(station),
      startedAt_(std::chrono::duration_cast<std::chrono::nanoseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count()) {
    for (const StreamMessage& m : outbox_.waiting()) queue(m);
}

// A message waiting to be shared, handed to the stream.
void ClubSession::queue(const StreamMessage& m) {
    if (auto decoded = decodeClubMessage(m.subject, m.payload); decoded && decoded->station == station_) {
        if (decoded->kind != ClubMessageKind::deleted) given_.insert(decoded->serial);
        if (decoded->kind == ClubMessageKind::logged) {
            waitingQsos_.insert(m.id);
            index_.markOwn(decoded->serial);
        }
    }
    stream_.send(m);
}

void ClubSession::adopt(const LogText& text, const std::vector<std::uint64_t>& serials) {
    if (serials.empty()) return;
    for (std::uint64_t serial : serials) index_.markOwn(serial);
    sharedLog_ = text;
    serials_ = serials;
    adoptionPending_ = true;
}

void ClubSession::attach(System& sys) {
    sys.clubIndex = &index_;
    sys.onWake.push_back([this](System& s) { onWake(s); });
    sys.journalCarry.push_back([this](const System&) { return journalCarry(); });
    sys.journalReplay.push_back([this](System&, const journal::Entry& entry) { replayJournal(entry); });
}

// What a new journal must still know: the serials of the shared records and the messages
// not yet stored.
std::string ClubSession::journalCarry() const {
    std::string serials;
    for (std::uint64_t serial : serials_) serials += (serials.empty() ? "" : " ") + std::to_string(serial);
    std::string bytes = journal::encodeEntry(clubJournal::serials, serials);
    for (const StreamMessage& m : outbox_.waiting()) journal::appendEntry(bytes, clubJournal::waiting, waitingPayload(m));
    return bytes;
}

void ClubSession::replayJournal(const journal::Entry& entry) {
    std::string_view payload = entry.payload;
    switch (entry.kind) {
    case clubJournal::serials:
        serials_.clear();
        for (std::size_t start = 0; start < payload.size();) {
            std::size_t blank = std::min(payload.find(' ', start), payload.size());
            if (auto serial = number(payload.substr(start, blank - start))) serials_.push_back(*serial);
            start = blank + 1;
        }
        break;
    case clubJournal::shared:
        if (auto serial = number(payload)) serials_.push_back(*serial);
        break;
    case clubJournal::removed:
        if (auto index = number(payload); index && *index < serials_.size())
            serials_.erase(serials_.begin() + static_cast<std::ptrdiff_t>(*index));
        break;
    case clubJournal::waiting:
        if (auto m = waitingMessage(payload)) outbox_.add(*m);
        break;
    case clubJournal::stored:
        outbox_.acknowledged(payload);
        waitingQsos_.erase(std::string(payload));
        break;
    default: return;
    }
    for (std::uint64_t serial : serials_) index_.markOwn(serial);
    restored_ = true;
}

void ClubSession::onWake(System& sys) {
    shareOwnChanges(sys);
    takeNews(sys);
    showStatus(sys);
}

void ClubSession::send(System& sys, const ClubMessage& message) {
    EncodedClubMessage encoded = encodeClubMessage(message);
    StreamMessage m{encoded.subject, encoded.id, encoded.payload};
    if (message.kind != ClubMessageKind::deleted) given_.insert(message.serial);
    appendJournalEntry(sys, clubJournal::waiting, waitingPayload(m));
    outbox_.add(m);
    if (message.kind == ClubMessageKind::logged) {
        waitingQsos_.insert(m.id);
        index_.markOwn(message.serial);
    }
    stream_.send(std::move(m));
}

void ClubSession::shareRecord(System& sys, const LogText& text, std::size_t index) {
    std::size_t p = firstRecord + index * QSO_RECORD_LENGTH;
    ClubMessage m;
    m.kind = ClubMessageKind::logged;
    m.station = station_;
    m.serial = outbox_.nextSerial();
    m.code = recordCode(text, p);
    m.call = recordCall(text, p);
    m.hhmm = recordHour(text, p) + recordMinute(text, p);
    serials_.push_back(m.serial);
    appendJournalEntry(sys, clubJournal::shared, std::to_string(m.serial));
    send(sys, m);
}

// The screens change the log as they always have; what changed is found by comparing it
// with the log as last shared. A load that replaced the log deletes the old QSOs from the
// club and shares the new ones.
void ClubSession::shareOwnChanges(System& sys) {
    const LogText& now = sys.log.logText;
    if (adoptionPending_) {
        if (recordCount(now) == 0 && !restored_) return;  // the start-up has not yet put the log in place
        adoptionPending_ = false;
    }
    if (restored_) {
        // The recovered log's first records are the ones shared before; any behind them
        // were logged but not yet shared when the program ended.
        restored_ = false;
        serials_.resize(std::min(serials_.size(), recordCount(now)));
        sharedLog_ = now.substr(0, LOG_HEADER_LENGTH + serials_.size() * QSO_RECORD_LENGTH);
        for (const StreamMessage& m : outbox_.waiting()) queue(m);
    }
    if (now != sharedLog_) {
        RecordChange change = compareRecords(sharedLog_, now);
        auto deleteShared = [&](std::size_t index) {
            ClubMessage m;
            m.kind = ClubMessageKind::deleted;
            m.station = station_;
            m.serial = serials_[index];
            serials_.erase(serials_.begin() + static_cast<std::ptrdiff_t>(index));
            appendJournalEntry(sys, clubJournal::removed, std::to_string(index));
            send(sys, m);
        };
        switch (change.kind) {
        case RecordChange::none: break;
        case RecordChange::appended:
            for (std::size_t i = serials_.size(); i < recordCount(now); ++i) shareRecord(sys, now, i);
            break;
        case RecordChange::removed: deleteShared(change.index); break;
        case RecordChange::replaced:
            while (!serials_.empty()) deleteShared(serials_.size() - 1);
            for (std::size_t i = 0; i < recordCount(now); ++i) shareRecord(sys, now, i);
            break;
        }
        sharedLog_ = now;
    }
    if (!parametersShared_ || !(sys.stationParameters == sharedParameters_)) {
        ClubMessage m;
        m.kind = ClubMessageKind::parameters;
        m.station = station_;
        m.serial = outbox_.nextSerial();
        m.parameters = sys.stationParameters;
        send(sys, m);
        sharedParameters_ = sys.stationParameters;
        parametersShared_ = true;
    }
}

void ClubSession::takeNews(System& sys) {
    for (StreamNews& news : stream_.takeNews()) {
        switch (news.kind) {
        case StreamNews::Kind::message:
            if (news.sequence != 0 && news.sequence <= lastSequence_) break;
            lastSequence_ = std::max(lastSequence_, news.sequence);
            if (auto m = decodeClubMessage(news.subject, news.payload)) {
                // What the stream stored before this program began, the start-up has weighed.
                if (m->station == station_ && m->kind != ClubMessageKind::deleted && !given_.contains(m->serial) &&
                    news.storedAt >= startedAt_)
                    heardElsewhereAt_ = std::max(heardElsewhereAt_, news.storedAt);
                index_.apply(*m);
            }
            break;
        case StreamNews::Kind::acknowledged:
            appendJournalEntry(sys, clubJournal::stored, news.id);
            outbox_.acknowledged(news.id);
            waitingQsos_.erase(news.id);
            break;
        case StreamNews::Kind::link:
            servers_ = news.servers;
            problem_ = news.problem;
            break;
        }
    }
}

void ClubSession::showStatus(System& sys) {
    QsoLog club;
    const BandModeCounts& others = index_.bandModeCounts();
    for (int k = 0; k < bandModeCount; ++k)
        club.bandModeCounts[k] = std::max(0, sys.log.bandModeCounts[k]) + others[static_cast<std::size_t>(k)];
    ClubStatus status{.station = station_,
                      .servers = servers_,
                      .problem = std::string(streamProblemText(problem_)),
                      .waiting = static_cast<int>(waitingQsos_.size()),
                      .stationsHeard = index_.stationsHeard(),
                      .total = std::accumulate(club.bandModeCounts.begin(), club.bandModeCounts.end(), 0LL),
                      .score = claimedScore(club, sys.stationParameters)};
    auto now = std::chrono::system_clock::now().time_since_epoch();
    status.inUse = heardElsewhereAt_ != 0 &&
                   std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() - heardElsewhereAt_ < nameInUseNs;
    showClubStatus(sys, status);
}

}  // namespace qx0z
