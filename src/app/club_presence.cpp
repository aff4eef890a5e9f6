// The own presence put, the others' kept, and the panel's facts made of them.
#include "app/club_presence.h"

#include <chrono>

#include "log/club_run.h"
#include "platform/cp437.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

constexpr std::int64_t nsPerMs = 1000 * 1000;
constexpr std::int64_t nsPerSecond = 1000 * nsPerMs;

std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The box that tells the operator the name went to another laptop; its lines are written
// into it. It stands exactly over the LOG screen's list of the newest QSOs, which the next
// QSO draws again whole.
constexpr std::string_view takenOverBox[] = {
    "╔════════════════════════════════════╗"_cp, "║                                    ║"_cp,
    "║                                    ║"_cp, "║                                    ║"_cp,
    "╚════════════════════════════════════╝"_cp,
};
constexpr int takenOverTop = 18;
constexpr std::size_t takenOverInner = 36;

}  // namespace

void showTakenOver(System& sys, std::string_view station, int handedOver) {
    drawLines(sys, takenOverTop, 2, takenOverBox);
    writeAt(sys, takenOverTop + 1, 3, centred("STATION " + std::string(station) + " TAKEN OVER", takenOverInner));
    writeAt(sys, takenOverTop + 2, 3, centred("BY ANOTHER LAPTOP", takenOverInner));
    writeAt(sys, takenOverTop + 3, 3,
            centred(std::to_string(handedOver) + (handedOver == 1 ? " QSO" : " QSOs") + " handed to the club",
                      takenOverInner));
    playTune(sys, Tune::warning);
}

ClubPresence::ClubPresence(PresenceBucket& bucket, std::string station, std::uint64_t run)
    : bucket_(bucket), station_(std::move(station)), run_(run) {}

void ClubPresence::observeServerTime(std::int64_t serverNs) {
    if (serverNs > 0) clock_.observe(serverNs, steadyNs());
}

std::optional<std::int64_t> ClubPresence::serverNow() const { return clock_.now(steadyNs()); }

bool ClubPresence::alive(const Known& known) const {
    std::optional<std::int64_t> now = serverNow();
    return known.record && now && *now - known.createdNs < presenceLifetimeNs;
}

void ClubPresence::take(const PresenceNews& news) {
    switch (news.kind) {
    case PresenceNews::Kind::refresh: refreshDue_ = true; return;
    case PresenceNews::Kind::caughtUp: return;
    case PresenceNews::Kind::entry: break;
    }
    observeServerTime(news.createdNs);
    Known& known = known_[news.key];
    known.createdNs = news.createdNs;
    known.record = news.removed ? std::nullopt : decodePresence(news.key, news.value);
    // Another run put the own name's record after this one had put its own: the name went
    // to another laptop.
    if (news.key == presenceKey(station_) && known.record && known.record->run != run_ && put_) takenOver_ = true;
}

void ClubPresence::takeNews() {
    for (const PresenceNews& news : bucket_.takeNews()) take(news);
}

void ClubPresence::woken(System& sys) {
    takeNews();
    if (stopped_ || takenOver_) return;
    PresenceRecord record = ownRecord(sys);
    PresenceRecord compared = record;
    compared.clockMs = 0;
    // A QSO more waits for the refresh: the count is the one field that changes often.
    if (put_) compared.qsos = put_->qsos;
    if (put_ && compared == *put_ && !refreshDue_) return;
    refreshDue_ = false;
    put_ = record;
    put_->clockMs = 0;
    bucket_.put(encodePresence(record));
}

PresenceRecord ClubPresence::ownRecord(System& sys) const {
    PresenceRecord r;
    r.station = station_;
    r.run = run_;
    r.code = sys.log.currentBandMode;
    r.onLogScreen = sys.onLogScreen;
    r.qsos = std::max(0, sys.log.qsoTotal);
    double seconds = sys.platform.clock.secondsSinceMidnight();
    r.clockMs = sys.platform.clock.daysSinceEpoch() * 86'400'000 + static_cast<std::int64_t>(seconds * 1000);
    r.parameters = sys.stationParameters;
    return r;
}

void ClubPresence::loggedAt(const std::string& station, std::int64_t storedNs) {
    std::int64_t& at = lastLogged_[station];
    at = std::max(at, storedNs);
}

void ClubPresence::fill(System& sys, const ClubScore& score, ClubStatus& status) {
    std::optional<std::int64_t> now = serverNow();
    const char own = sys.log.currentBandMode;
    status.bandMode = own;
    std::vector<std::string> alsoAt;
    std::map<std::string, std::vector<std::string>> differing;
    for (const auto& [name, known] : known_) {
        if (!known.record) continue;
        const PresenceRecord& r = *known.record;
        const bool isOwn = name == station_;
        ClubStationStatus line;
        line.name = name;
        line.alive = alive(known);
        line.bandMode = isOwn ? own : r.code;
        line.qsos = isOwn ? std::max(0, sys.log.qsoTotal) : score.qsosOf(name);
        if (auto at = lastLogged_.find(name); at != lastLogged_.end() && now)
            line.minutesSinceLastQso = static_cast<int>(std::max<std::int64_t>(0, *now - at->second) / nsPerMinute);
        line.clockSeconds = static_cast<int>((r.clockMs * nsPerMs - known.createdNs) / nsPerSecond);
        if (isOwn && r.run != run_) continue;  // the name's other laptop: IN USE says it
        status.stations.push_back(line);
        // A station of other rules is no part of this club's entry: its band/mode codes and
        // its parameters read otherwise, and RULES DIFFER says so.
        auto otherRules = std::find_if(status.otherRules.begin(), status.otherRules.end(),
                                       [&line](const auto& other) { return other.station == line.name; });
        if (isOwn || !line.alive || otherRules != status.otherRules.end()) continue;
        if (own != 0 && r.code == own) alsoAt.push_back(name);
        for (const std::string& field : parameterFieldsDiffering(sys.stationParameters, r.parameters))
            differing[field].push_back(name);
    }
    for (std::string_view field : parameterFieldNames)
        if (auto it = differing.find(std::string(field)); it != differing.end())
            status.parameterDifferences.push_back({it->first, it->second});
    bool newcomer = false;
    for (const std::string& name : alsoAt)
        if (std::find(alsoAt_.begin(), alsoAt_.end(), name) == alsoAt_.end()) newcomer = true;
    if (newcomer) playTune(sys, Tune::warning);
    alsoAt_ = alsoAt;
    status.alsoAt = std::move(alsoAt);
}

std::optional<ClubPresence::Holder> ClubPresence::otherRunOnName() const {
    auto it = known_.find(presenceKey(station_));
    if (it == known_.end() || !it->second.record || it->second.record->run == run_ || !alive(it->second))
        return std::nullopt;
    std::optional<std::int64_t> now = serverNow();
    return Holder{it->second.record->run, std::max<std::int64_t>(0, *now - it->second.createdNs) / nsPerSecond};
}

}  // namespace qx0z
