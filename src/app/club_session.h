// The station's side of the club: it tells the shared stream about every QSO logged or
// deleted here and about the station parameters as they change, keeps the other stations'
// QSOs in the club's worked index as the stream's messages arrive, and keeps the club's
// state on the status line. It runs on the program's thread, after every wait; the stream
// does its networking on threads of its own, so logging never waits for the network.
#pragma once

#include <cstdint>
#include <optional>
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

    // Hooks the session into `sys`: the LOG screen's dupe check reads its index, and every
    // wait of a key loop runs it.
    void attach(System& sys);

    // The own log as the stream holds it, its records under these serials: when the own
    // log begins with those records (rebuilt from the stream, or the journal's with more
    // after them), they are not shared again. The serials are the own station's either way.
    void adopt(const LogText& text, const std::vector<std::uint64_t>& serials);

    void onWake(System& sys);
    const ClubIndex& index() const { return index_; }

private:
    void shareOwnChanges(System& sys);
    void shareRecord(const LogText& text, std::size_t index);
    void send(const ClubMessage& message);
    void takeNews();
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
    // Serials this program gave, and when the stream last stored a message of the own name
    // that another program gave (ns since 1970; 0: never).
    std::unordered_set<std::uint64_t> given_;
    std::int64_t heardElsewhereAt_ = 0;
    // The log rebuilt from the stream and its serials, until the first wake shows whether it
    // became the own log.
    std::optional<std::pair<LogText, std::vector<std::uint64_t>>> adoption_;
    int servers_ = 0;
    StreamProblem problem_ = StreamProblem::none;
};

// How long a message of the own name from another program warns that two laptops use it.
inline constexpr std::int64_t nameInUseNs = 60LL * 1000 * 1000 * 1000;

// The status line's text: the station's name, then the connection ("3 SRV", or OFFLINE
// with the QSOs waiting and why when the reason is known), the stations heard, the club's
// QSO total and its score.
std::string clubStatusText(std::string_view station, int servers, StreamProblem problem, int waiting,
                           int stationsHeard, long long total, long long score);

}  // namespace qx0z
