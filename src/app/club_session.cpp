// Sharing the own log's changes, taking in the club's messages, and the status line.
#include "app/club_session.h"

#include <chrono>
#include <numeric>

#include "log/club_worked.h"
#include "logging/log_screen.h"
#include "platform/cp437.h"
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

}  // namespace

std::string clubStatusText(std::string_view station, int servers, StreamProblem problem, int waiting,
                           int stationsHeard, long long total, long long score) {
    std::string text(station);
    text += separator;
    if (servers > 0) {
        text += std::to_string(servers) + " SRV";
    } else {
        text += "OFFLINE " + std::to_string(waiting);
        for (const ProblemText& p : problemTexts)
            if (p.problem == problem) text += std::string(separator) + std::string(p.text);
    }
    text += std::string(separator) + std::to_string(stationsHeard) + " STN";
    text += std::string(separator) + std::to_string(total) + " QSO";
    text += std::string(separator) + std::to_string(score) + " PTS";
    return text;
}

ClubSession::ClubSession(SharedStream& stream, Outbox& outbox, std::string station)
    : stream_(stream), outbox_(outbox), station_(station), index_(station) {
    for (const StreamMessage& m : outbox_.waiting()) {
        if (auto decoded = decodeClubMessage(m.subject, m.payload); decoded && decoded->station == station_) {
            if (decoded->kind == ClubMessageKind::logged) {
                waitingQsos_.insert(m.id);
                index_.markOwn(decoded->serial);
            }
        }
        stream_.send(m);
    }
}

void ClubSession::adopt(const LogText& text, const std::vector<std::uint64_t>& serials) {
    for (std::uint64_t serial : serials) index_.markOwn(serial);
    adoption_.emplace(text, serials);
}

void ClubSession::attach(System& sys) {
    sys.clubIndex = &index_;
    sys.onWake.push_back([this](System& s) { onWake(s); });
}

void ClubSession::onWake(System& sys) {
    shareOwnChanges(sys);
    takeNews();
    showStatus(sys);
}

void ClubSession::send(const ClubMessage& message) {
    EncodedClubMessage encoded = encodeClubMessage(message);
    StreamMessage m{encoded.subject, encoded.id, encoded.payload};
    if (message.kind != ClubMessageKind::deleted) given_.insert(message.serial);
    outbox_.add(m);
    if (message.kind == ClubMessageKind::logged) {
        waitingQsos_.insert(m.id);
        index_.markOwn(message.serial);
    }
    stream_.send(std::move(m));
}

void ClubSession::shareRecord(const LogText& text, std::size_t index) {
    std::size_t p = firstRecord + index * QSO_RECORD_LENGTH;
    ClubMessage m;
    m.kind = ClubMessageKind::logged;
    m.station = station_;
    m.serial = outbox_.nextSerial();
    m.code = recordCode(text, p);
    m.call = recordCall(text, p);
    m.hhmm = recordHour(text, p) + recordMinute(text, p);
    serials_.push_back(m.serial);
    send(m);
}

// The screens change the log as they always have; what changed is found by comparing it
// with the log as last shared. A load that replaced the log deletes the old QSOs from the
// club and shares the new ones.
void ClubSession::shareOwnChanges(System& sys) {
    const LogText& now = sys.log.logText;
    // The own log that begins with the QSOs rebuilt from the stream (the journal may hold
    // more, logged while cut off) shares only what follows them.
    if (adoption_ && recordCount(now) > 0) {
        RecordChange::Kind change = compareRecords(adoption_->first, now).kind;
        if (change == RecordChange::none || change == RecordChange::appended) {
            sharedLog_ = adoption_->first;
            serials_ = adoption_->second;
        }
        adoption_.reset();
    }
    if (now != sharedLog_) {
        RecordChange change = compareRecords(sharedLog_, now);
        auto deleteShared = [&](std::size_t index) {
            ClubMessage m;
            m.kind = ClubMessageKind::deleted;
            m.station = station_;
            m.serial = serials_[index];
            send(m);
            serials_.erase(serials_.begin() + static_cast<std::ptrdiff_t>(index));
        };
        switch (change.kind) {
        case RecordChange::none: break;
        case RecordChange::appended:
            for (std::size_t i = serials_.size(); i < recordCount(now); ++i) shareRecord(now, i);
            break;
        case RecordChange::removed: deleteShared(change.index); break;
        case RecordChange::replaced:
            while (!serials_.empty()) deleteShared(serials_.size() - 1);
            for (std::size_t i = 0; i < recordCount(now); ++i) shareRecord(now, i);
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
        send(m);
        sharedParameters_ = sys.stationParameters;
        parametersShared_ = true;
    }
}

void ClubSession::takeNews() {
    for (StreamNews& news : stream_.takeNews()) {
        switch (news.kind) {
        case StreamNews::Kind::message:
            if (news.sequence != 0 && news.sequence <= lastSequence_) break;
            lastSequence_ = std::max(lastSequence_, news.sequence);
            if (auto m = decodeClubMessage(news.subject, news.payload)) {
                if (m->station == station_ && m->kind != ClubMessageKind::deleted && !given_.contains(m->serial))
                    heardElsewhereAt_ = std::max(heardElsewhereAt_, news.storedAt);
                index_.apply(*m);
            }
            break;
        case StreamNews::Kind::acknowledged:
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
    long long total = std::accumulate(club.bandModeCounts.begin(), club.bandModeCounts.end(), 0LL);
    std::string text = clubStatusText(station_, servers_, problem_, static_cast<int>(waitingQsos_.size()),
                                      index_.stationsHeard(), total, claimedScore(club, sys.stationParameters));
    auto now = std::chrono::system_clock::now().time_since_epoch();
    if (heardElsewhereAt_ != 0 && std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() - heardElsewhereAt_ < nameInUseNs)
        text.insert(station_.size(), std::string(separator) + "IN USE");
    const ColourPair& look = sys.colourScheme[pair4];
    setStatus(sys, StatusSlot::club,
              StatusState{std::move(text), static_cast<int>(look.fg) & 15, static_cast<int>(look.bg) & 7});
}

}  // namespace qx0z
