// The station's presence as the panel sees it: who is alive and gone by the servers' time,
// the band/mode shared (the warning played once per newcomer), the parameters and clocks
// that differ, and a name that another run took over. The bucket is a plain queue here;
// the real one runs in the club's end-to-end tests.
#include "app/club_presence.h"

#include <gtest/gtest.h>

#include <deque>

#include "club_messages.h"
#include "harness.h"

namespace qx0z::test {
namespace {

constexpr std::int64_t second = 1'000'000'000;
constexpr std::int64_t t0 = 1'750'000'000 * second;  // the newest time the servers gave

class QueuedBucket final : public PresenceBucket {
public:
    void put(std::string value) override { puts.push_back(std::move(value)); }
    std::vector<PresenceNews> takeNews() override { return std::exchange(news, {}); }
    bool waitUntilCaughtUp(std::chrono::steady_clock::time_point) override { return true; }

    // `record` as the servers stored it at `createdNs`, its clock `clockOffNs` off theirs.
    void entry(PresenceRecord record, std::int64_t createdNs, std::int64_t clockOffNs = 0) {
        record.clockMs = (createdNs + clockOffNs) / 1'000'000;
        news.push_back({PresenceNews::Kind::entry, record.station, encodePresence(record), false, createdNs});
    }

    std::vector<PresenceNews> news;
    std::vector<std::string> puts;
};

PresenceRecord station(std::string name, char code, std::uint64_t run = 7) {
    PresenceRecord r;
    r.station = std::move(name);
    r.run = run;
    r.code = code;
    return r;
}

const ClubStationStatus* line(const ClubStatus& status, std::string_view name) {
    for (const ClubStationStatus& s : status.stations)
        if (s.name == name) return &s;
    return nullptr;
}

TEST(ClubStationPresence, ThePanelsStationsByTheServersTime) {
    Harness h;
    QueuedBucket bucket;
    ClubPresence presence(bucket, "A", 1);
    ClubScore score("A");
    score.apply(logged("B", 1, 'E', "K1ABC", "1200"));
    presence.woken(h.sys);  // A's own record put first
    ASSERT_EQ(bucket.puts.size(), 1u);
    PresenceRecord powerful = station("C", 'H');
    powerful.parameters.powerClass = h.sys.stationParameters.powerClass == "150W" ? "1500W" : "150W";
    bucket.entry(*decodePresence("A", bucket.puts.back()), t0);
    bucket.entry(station("B", h.sys.log.currentBandMode), t0 - 10 * second, 125 * second);
    bucket.entry(powerful, t0 - 20 * second);
    bucket.entry(station("D", h.sys.log.currentBandMode), t0 - 61 * second);  // expired
    presence.woken(h.sys);
    presence.loggedAt("B", t0 - 3 * 60 * second);

    ClubStatus status;
    presence.fill(h.sys, score, status);
    ASSERT_EQ(status.stations.size(), 4u);
    const ClubStationStatus* b = line(status, "B");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->alive);
    EXPECT_EQ(b->qsos, 1);
    EXPECT_EQ(b->minutesSinceLastQso, 3);
    EXPECT_EQ(b->clockSeconds, 125);
    EXPECT_FALSE(line(status, "D")->alive);
    EXPECT_EQ(line(status, "A")->clockSeconds, 0);
    // D is gone: only B shares the band/mode, and only C's power differs.
    EXPECT_EQ(status.alsoAt, std::vector<std::string>{"B"});
    ASSERT_EQ(status.parameterDifferences.size(), 1u);
    EXPECT_EQ(status.parameterDifferences[0], (ParameterDifference{"POWER", {"C"}}));
}

TEST(ClubStationPresence, TheWarningPlaysOnceForEachNewcomerOnTheBandMode) {
    Harness h;
    QueuedBucket bucket;
    ClubPresence presence(bucket, "A", 1);
    ClubScore score("A");
    const char own = h.sys.log.currentBandMode;
    struct Step {
        const char* station;
        char code;
        int warnings;
    };
    const Step steps[] = {{"B", own, 1}, {"B", own, 0}, {"C", 'H', 0}, {"C", own, 1}, {"D", own, 1}};
    std::int64_t at = t0;
    for (const Step& step : steps) {
        bucket.entry(station(step.station, step.code), at += second);
        presence.woken(h.sys);
        h.clearTunes();
        ClubStatus status;
        presence.fill(h.sys, score, status);
        std::vector<std::string> tunes = h.tunes();
        EXPECT_EQ(std::count(tunes.begin(), tunes.end(), "tuneWarning"), step.warnings) << step.station;
    }
}

TEST(ClubStationPresence, AnotherRunUnderTheNameHoldsItOrTakesItOver) {
    Harness h;
    QueuedBucket bucket;
    ClubPresence presence(bucket, "A", 1);
    // At the start: another run's live record under the name holds it.
    bucket.entry(station("B", 'E'), t0);
    bucket.entry(station("A", 'E', 99), t0 - 27 * second);
    presence.takeNews();
    std::optional<ClubPresence::Holder> holder = presence.otherRunOnName();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->run, 99u);
    EXPECT_EQ(holder->secondsAgo, 27);
    EXPECT_FALSE(presence.takenOver());  // this run had not put its own yet

    // Once this run has put its own, another run's record means the name went elsewhere,
    // and this one puts nothing more.
    presence.woken(h.sys);
    bucket.entry(*decodePresence("A", bucket.puts.back()), t0 + second);
    presence.woken(h.sys);
    EXPECT_FALSE(presence.takenOver());
    EXPECT_FALSE(presence.otherRunOnName());
    bucket.entry(station("A", 'E', 99), t0 + 2 * second);
    const std::size_t puts = bucket.puts.size();
    presence.woken(h.sys);
    EXPECT_TRUE(presence.takenOver());
    h.sys.log.currentBandMode = 'H';
    presence.woken(h.sys);
    EXPECT_EQ(bucket.puts.size(), puts);
}

}  // namespace
}  // namespace qx0z::test
