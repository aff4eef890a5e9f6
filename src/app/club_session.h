// The station's side of the club: it tells the shared stream about every QSO logged or
// deleted here and about the station parameters as they change, keeps the other stations'
// QSOs in the club's worked index as the stream's messages arrive, and keeps the club's
// state on the status line. It runs on the program's thread, after every wait; the stream
// does its networking on threads of its own, so logging never waits for the network.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "log/club_index.h"
#include "log/club_message.h"
#include "platform/outbox.h"
#include "platform/shared_stream.h"
#include "ui/system.h"

namespace qx0z {

class ClubSession {
public:
    // Sends what the outbox still holds from before, then waits for the first wake.
    ClubSession(SharedStream& stream, Outbox& outbox, std::string station);

    // Hooks the session into `sys`: the LOG screen's dupe check reads its index, every
    // wait of a key loop runs it, and the journal keeps what it has still to share and the
    // serial of every QSO it shared, so that a restart neither loses nor repeats them.
    void attach(System& sys);

    // The own log as the stream holds it, its records under these serials (a laptop taking
    // the station over rebuilds its log from them): they are not shared again, and what the
    // own log holds after them is. A journal that knows its own serials wins.
    void adopt(const LogText& text, const std::vector<std::uint64_t>& serials);

    // Another program had the station's name when the stream last stored a message of it
    // (ns since 1970): a laptop taking over one heard lately says IN USE for the rest of the
    // minute. Messages stored since this session began tell it by themselves.
    void heardElsewhere(std::int64_t storedAt) { heardElsewhereAt_ = std::max(heardElsewhereAt_, storedAt); }

    void onWake(System& sys);
    const ClubIndex& index() const { return index_; }

private:
    void shareOwnChanges(System& sys);
    void shareRecord(System& sys, const LogText& text, std::size_t index);
    void send(System& sys, const ClubMessage& message);
    void queue(const StreamMessage& m);
    void takeNews(System& sys);
    std::string journalCarry() const;
    void replayJournal(const journal::Entry& entry);
    void showStatus(System& sys);

    SharedStream& stream_;
    Outbox& outbox_;
    const std::string station_;
    ClubIndex index_;
    // The own log as last shared, and the serial of each of its records.
    LogText sharedLog_;
    std::vector<std::uint64_t> serials_;
    StationParameters sharedParameters_;
    bool parametersShared_ = false;
    // Ids of logged QSOs the stream has not yet acknowledged.
    std::unordered_set<std::string> waitingQsos_;
    std::uint64_t lastSequence_ = 0;
    // The serials came back from the journal: the log as recovered is what they describe.
    bool restored_ = false;
    // An adopted log waits for the start-up to have put a log in place.
    bool adoptionPending_ = false;
    // Serials this program gave, and when the stream last stored a message of the own name
    // that another program gave (ns since 1970; 0: never).
    std::unordered_set<std::uint64_t> given_;
    std::int64_t heardElsewhereAt_ = 0;
    const std::int64_t startedAt_;
    int servers_ = 0;
    StreamProblem problem_ = StreamProblem::none;
};

// The club's kinds of journal entry.
namespace clubJournal {
inline constexpr std::uint8_t shared = 20;    // a record shared: its serial
inline constexpr std::uint8_t removed = 21;   // the shared record at this index went
inline constexpr std::uint8_t waiting = 22;   // a message to share: subject, id, payload
inline constexpr std::uint8_t stored = 23;    // the stream stored the message with this id
inline constexpr std::uint8_t serials = 24;   // every shared record's serial, oldest first
}  // namespace clubJournal

// How long a message of the own name from another program warns that two laptops use it.
inline constexpr std::int64_t nameInUseNs = 60LL * 1000 * 1000 * 1000;

// Why the stream cannot be reached, in the status line's words; empty where the reason
// is none the operator can act on.
std::string_view streamProblemText(StreamProblem problem);

// The status line's text: the station's name, then the connection ("3 SRV", or OFFLINE
// with the QSOs waiting and why when the reason is known), the stations heard, the club's
// QSO total and its score.
std::string clubStatusText(std::string_view station, int servers, StreamProblem problem, int waiting,
                           int stationsHeard, long long total, long long score);

}  // namespace qx0z
