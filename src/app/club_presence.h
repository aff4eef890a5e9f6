// The station's presence in the club: its own record put whenever it changes and again
// before it expires, the other stations' records as the bucket tells them, and what the
// panel and row 25 make of them: who is alive and where, two stations on one band/mode,
// parameters that differ, clocks that are off, and a name taken by another laptop.
// Every judgement of time here is by the servers' clock: the times they stored the
// bucket's entries and the stream's messages, moved on by this laptop's steady clock,
// never this laptop's own time of day.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "log/club_board.h"
#include "log/club_presence.h"
#include "log/club_score.h"
#include "platform/presence_bucket.h"
#include "ui/status_facts.h"
#include "ui/system.h"

namespace qx0z {

class ClubPresence {
public:
    ClubPresence(PresenceBucket& bucket, std::string station, std::uint64_t run);

    // A time the servers gave (a stored message's), for the servers' clock.
    void observeServerTime(std::int64_t serverNs);
    // The servers' clock now, as well as this laptop can tell; nothing before any time came.
    std::optional<std::int64_t> serverNow() const;

    // Another run's live record under the own name, and how long ago it was put: read at
    // start, once the bucket's entries have come.
    struct Holder {
        std::uint64_t run = 0;
        long long secondsAgo = 0;
    };
    std::optional<Holder> otherRunOnName() const;

    // The bucket's news taken.
    void takeNews();
    // The bucket's news taken, and the own record put when it changed or its refresh is due.
    void woken(System& sys);
    // The panel's station lines, the band/mode shared, the parameters that differ; plays
    // the warning tune once when another live station comes onto this station's band/mode.
    // `score` tells the other stations' QSOs as the stream holds them.
    void fill(System& sys, const ClubScore& score, ClubStatus& status);
    // A station's last QSO as the stream stored it.
    void loggedAt(const std::string& station, std::int64_t storedNs);

    // The own name's record was put by another run after this one began: taken over.
    bool takenOver() const { return takenOver_; }
    // Stops putting the own record (the name belongs to another laptop now).
    void stop() { stopped_ = true; }

private:
    struct Known {
        std::optional<PresenceRecord> record;
        std::int64_t createdNs = 0;
    };
    void take(const PresenceNews& news);
    PresenceRecord ownRecord(System& sys) const;
    bool alive(const Known& known) const;

    PresenceBucket& bucket_;
    const std::string station_;
    const std::uint64_t run_;
    std::map<std::string, Known, std::less<>> known_;
    std::map<std::string, std::int64_t, std::less<>> lastLogged_;
    StreamClock clock_;
    std::optional<PresenceRecord> put_;  // the last record put, its clock aside
    bool refreshDue_ = false;
    bool takenOver_ = false;
    bool stopped_ = false;
    std::vector<std::string> alsoAt_;
};

// "STATION A TAKEN OVER BY ANOTHER LAPTOP" in a box over the screen, with the QSOs that
// waited and went to the stream all the same, and the warning tune.
void showTakenOver(System& sys, std::string_view station, int handedOver);

}  // namespace qx0z
