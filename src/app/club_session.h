// The station's side of the club: it hears every change of the own log and parameters
// from the state changes and shares exactly that on the stream, keeps the other stations'
// QSOs in the club's worked index as the stream's messages arrive, and keeps the club's
// state on the status line. It runs on the program's thread; the stream does its
// networking on threads of its own, so logging never waits for the network.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/club_outbox.h"
#include "log/club_index.h"
#include "log/club_message.h"
#include "log/club_score.h"
#include "platform/shared_stream.h"
#include "ui/system.h"

namespace qx0z {

class ClubPresence;

// The way to the stream as the stream last told it.
struct ClubLink {
    bool connected = false;
    bool storing = true;
    int servers = 0;
    StreamProblem problem = StreamProblem::none;
    friend bool operator==(const ClubLink&, const ClubLink&) = default;
};

class ClubSession final : public StateListener {
public:
    // Nothing is sent before the start-up has put the state in place (StateChange::started).
    // `run` is this run of the program's id (platform/posix/run_id.h), part of every
    // message id it gives; the club believes only messages of `rules`.
    ClubSession(SharedStream& stream, Outbox& outbox, std::string station, std::uint64_t run,
                const RuleSet& rules = classicRules);

    // For as long as it lives, the session hears `sys`'s changes and waits, and the LOG
    // screen's dupe check reads its index.
    class Attached {
    public:
        Attached(System& sys, ClubSession& session);
        ~Attached();
        Attached(const Attached&) = delete;
        Attached& operator=(const Attached&) = delete;

    private:
        System& sys_;
        Listening listening_;
    };

    // The own log as the stream holds it, its records under these keys (a laptop taking
    // the station over rebuilds its log from them): at the start they are not shared
    // again, and what the own log holds after them is. A journal that knows its own
    // keys wins.
    void adopt(const LogText& text, const std::vector<ClubQsoKey>& keys);

    // Another program had the station's name when the stream last stored a message of it
    // (ns since 1970): a laptop taking over one heard lately says IN USE for the rest of the
    // minute. Messages stored since this session began tell it by themselves.
    void heardElsewhere(std::int64_t storedAt) { heardElsewhereAt_ = std::max(heardElsewhereAt_, storedAt); }

    // The station met the servers without credentials of any kind: a server that lets it in
    // lets anyone in.
    void connectsWithoutCredentials() { withoutCredentials_ = true; }
    // The presence of the club's stations, for the panel, the servers' clock and the news
    // of a takeover; without it the session shares on as before.
    // Its run is this run of the program: the journal keeps it among its runs.
    void usePresence(ClubPresence* presence, std::uint64_t run) {
        presence_ = presence;
        runs_.push_back(run);
    }

    const ClubIndex& index() const { return index_; }
    const ClubLink& link() const { return link_; }
    std::uint64_t run() const { return run_; }
    // The messages not believed, by the station their subject names (as shownSubjectStation
    // gives it), and the stations heard logging by other rules, with theirs (none: rules
    // this program does not know) and how many of their messages were left out.
    struct OtherRules {
        const RuleSet* rules = nullptr;
        int messages = 0;
    };
    const std::map<std::string, int>& dropped() const { return dropped_; }
    const std::map<std::string, OtherRules>& otherRules() const { return otherRules_; }

    void changed(System& sys, const StateChange& change, std::string& journalEntries) override;
    void written(System& sys) override;
    void woken(System& sys) override;
    void carry(const System& sys, std::string& journalBytes) const override;
    void replay(System& sys, const journal::Entry& entry) override;

private:
    void start(System& sys, std::string& journal);
    ClubMessage ownMessage(ClubMessageKind kind);
    void shareRecord(System& sys, std::size_t index, std::string& journal);
    void shareDeletion(std::size_t index, std::string& journal);
    void shareParameters(System& sys, std::string& journal);
    void send(const ClubMessage& message, std::string& journal);
    void queue(const StreamMessage& m);
    void take(const StreamNews& news, std::string& storedEntries, std::string& sentEntries);
    void stored(const std::string& id, std::string& storedEntries);
    // The duplicate acknowledgements whose message the reading has brought, weighed.
    void weighDuplicates(std::string& storedEntries, std::string& sentEntries);
    void resend(const StreamMessage& taken, std::string& storedEntries, std::string& sentEntries);
    void showStatus(System& sys);
    void markOwn(ClubQsoKey key);
    std::int64_t serverNow() const;

    SharedStream& stream_;
    Outbox& outbox_;
    const std::string station_;
    const std::string ownSubject_;
    const std::uint64_t run_;
    const RuleSet& rules_;
    ClubIndex index_;
    ClubScore score_;
    // The club's counts as last figured, and what they were figured from: the stream's
    // count's version and the own log's changes.
    BandModeCounts clubCounts_{};
    std::optional<std::uint64_t> countedVersion_;
    ClubPresence* presence_ = nullptr;
    // Another laptop took the name over: nothing more is shared, and this many QSOs that
    // waited went to the stream all the same.
    std::optional<int> handedOver_;
    std::size_t recordsAtTakeover_ = 0;  // the own log's records when it was taken over
    // The runs of the program that shared from this folder's journal, this one last.
    std::vector<std::uint64_t> runs_;
    // The club identity of each record of the own log, oldest first, once the start has
    // matched them to the log.
    std::vector<ClubQsoKey> keys_;
    StationParameters sharedParameters_;
    bool parametersShared_ = false;
    // Ids of logged QSOs the stream has not yet acknowledged.
    std::unordered_set<std::string> waitingQsos_;
    // Messages journaled and not yet handed to the stream: they go once the write is done.
    std::vector<StreamMessage> toSend_;
    std::uint64_t lastSequence_ = 0;
    bool started_ = false;
    // The journal brought the serials back: the log as recovered is what they describe.
    bool restored_ = false;
    struct Adopted {
        LogText text;
        std::vector<ClubQsoKey> keys;
    };
    std::optional<Adopted> adopted_;
    // Messages this program gave (or its journal knows it gave), and when the stream last
    // stored a message of the own name that another program gave (ns since 1970; 0: never).
    std::set<ClubQsoKey> given_;
    std::map<std::string, int> dropped_;
    std::map<std::string, OtherRules> otherRules_;
    std::int64_t heardElsewhereAt_ = 0;
    // What the stream holds on the own subject, by its place, and the acknowledgements that
    // said "duplicate" (id and the place of the message under it) until the reading brings
    // that message: only the own message sent before is the same.
    std::unordered_map<std::uint64_t, std::string> ownPayloads_;
    std::vector<std::pair<std::string, std::uint64_t>> duplicates_;
    int idClashes_ = 0;  // own messages whose id another had taken
    bool withoutCredentials_ = false;
    // When the session began by the servers' clock, once it is known.
    std::int64_t startedAt_ = 0;
    ClubLink link_;
};

// How long a message of the own name from another program warns that two laptops use it.
inline constexpr std::int64_t nameInUseNs = 60LL * 1000 * 1000 * 1000;

// A key of the journal's shared records (clubShared, clubSerials), or nothing.
std::optional<ClubQsoKey> journalKey(std::string_view text);
// The runs of a clubRuns entry, and the entry's text of `runs`.
std::vector<std::uint64_t> journalRuns(std::string_view payload);
std::string runsText(const std::vector<std::uint64_t>& runs);

// A message of the journal's clubWaiting entry, or nothing when the entry is none.
std::optional<StreamMessage> waitingMessage(std::string_view payload);

// Why the stream cannot be reached or cannot store, in the status line's words; empty
// where the reason is none the operator can act on.
std::string_view streamProblemText(StreamProblem problem);

}  // namespace qx0z
