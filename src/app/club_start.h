// The club of --club from the start of the program to its end: the stream, the outbox and
// the club session, the reading of the stream before anything else where the start needs
// it (whether another laptop has the name, the own log of a new laptop), the first serial,
// and the teardown in the order the threads need. main() only says when.
#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/club_outbox.h"
#include "app/club_presence.h"
#include "app/club_session.h"
#include "log/club_log.h"
#include "platform/nats/nats_settings.h"
#include "platform/options.h"
#include "platform/shared_stream.h"
#include "ui/system.h"

namespace qx0z {

class NatsStream;
class NatsPresence;
class Keyboard;

// How long the club's stream is read at most before the club's log or a start goes on.
inline constexpr int streamReadingLimitMs = 15000;

// How the program meets the club's servers for the options: their URLs, the station's
// name, its credentials file when one is given; nothing, and why on `err`, when the file
// does not do.
std::optional<NatsStreamSettings> clubStreamSettings(const PlatformOptions& options, std::FILE* err);

// --club-log: reads the whole stream and writes the club's log of the `trusted` stations
// (none: every station) (see app/club_log_file.h). Returns the exit status.
int writeClubLogFromStream(NatsStreamSettings settings, const std::string& station,
                           const std::vector<std::string>& trusted, const std::string& path, bool force,
                           const RuleSet& rules = classicRules);
// --cabrillo with --club: the club's entry from the whole stream (see app/club_log_file.h).
int writeClubCabrilloFromStream(NatsStreamSettings settings, const std::string& station,
                                const std::vector<std::string>& trusted, const std::string& path, bool force,
                                const RuleSet& rules);
// --club-stream: has the stream made if it is missing, and says how it stands.
int reportClubStreamOf(NatsStreamSettings settings, std::FILE* out, std::FILE* err);

// Whether a journal holds entries of the club: a run of this station in this folder.
bool journalKnowsTheClub(const journal::Decoded& journal);

class ClubStart {
public:
    // Connects to the club's servers; nothing waits for them yet. Each start is a run of
    // its own, with an id drawn afresh: a restart on the journal keeps the keys of what the
    // earlier run shared and sends what waited under its ids, but gives new ones under the
    // new run, so that ids the journal's lost tail had already given are never given again.
    ClubStart(NatsStreamSettings settings, std::string station, const RuleSet& rules = classicRules);
    // The session first, then the stream and the client library's threads.
    ~ClubStart();
    ClubStart(const ClubStart&) = delete;
    ClubStart& operator=(const ClubStart&) = delete;

    // Before the terminal is taken, once the journal is open (`journal`: its entries, when
    // there is one). A live presence of another run under the station's name refuses the
    // start unless `takeover` (lines on `out` and `err`); so does, for a journal that holds
    // a run with the club's entries (this laptop's own restart), a QSO of the name that
    // another run logged since the journal's last shared one, after the QSOs that waited in
    // the journal have been handed to the stream. Without such a journal the station's own
    // messages on the stream are read to their end and the own log that they hold comes
    // back. Returns 0 to go on, or the exit status.
    int prepare(const journal::Decoded* journal, bool takeover, std::FILE* out, std::FILE* err);

    // From here on the session follows `sys` and the stream's news wake `keyboard`.
    void attach(System& sys, Keyboard& keyboard);
    // Before the keyboard goes: its news wake nobody any more. A line on `err` when the
    // server ran without JetStream and nothing said so at the start, and one for each
    // station heard logging by other rules.
    void detach(std::FILE* err);

    // The own log as the stream holds it, when the start read it.
    const StationFromStream* takenOver() const { return takenOver_ ? &*takenOver_ : nullptr; }

private:
    void tellNoJetStream(std::FILE* err);
    // Refused: the journal's waiting messages go to the stream first, within a limit.
    int refuse(const journal::Decoded* journal, long long secondsAgo, std::FILE* err);

    const std::string station_;
    const bool withoutCredentials_;
    const RuleSet& rules_;
    std::atomic<Keyboard*> wakeTarget_{nullptr};
    std::unique_ptr<NatsStream> stream_;
    std::unique_ptr<NatsPresence> presenceBucket_;
    const std::uint64_t run_;
    ClubPresence presence_;
    MemoryOutbox outbox_;
    ClubSession session_;
    std::optional<StationFromStream> takenOver_;
    std::optional<ClubSession::Attached> attached_;
    bool toldNoJetStream_ = false;
};

}  // namespace qx0z
