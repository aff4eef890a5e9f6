// The club's board kept from the stream's messages: the club's count agrees with the club's
// log, the station lines and the newest QSOs follow logging and deletion by the servers'
// time, and the warnings come from what the stream and the stations' presence tell.
#include "log/club_board.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "club_messages.h"
#include "log/club_log.h"
#include "log/club_tally.h"
#include "log/entry_summary.h"
#include "platform/cp437.h"

namespace qx0z::test {
namespace {

constexpr std::int64_t t0 = 1'750'000'000LL * 1'000'000'000;  // a moment on the servers' clock
constexpr std::int64_t minute = nsPerMinute;

StationParameters withPower(std::string_view powerClass) {
    StationParameters p;
    p.ownCall = "W9XYZ";
    p.powerClass = std::string(powerClass);
    derivePowerMultiplier(p);
    return p;
}

const BoardStation& line(const BoardState& state, const std::string& name) {
    for (const BoardStation& s : state.stations)
        if (s.name == name) return s;
    ADD_FAILURE() << "no line for " << name;
    static const BoardStation none;
    return none;
}

std::vector<std::string> warningTexts(const BoardState& state) {
    std::vector<std::string> texts;
    for (const BoardWarning& w : state.warnings) texts.push_back(w.text);
    return texts;
}

// Many stations working a few calls, with repeats, deletions and messages told twice: the
// board, the tally and the club's log count the same QSOs on each band/mode.
TEST(ClubBoard, CountsTheClubAsTheClubLogDoes) {
    std::mt19937 random(24);
    std::vector<ClubMessage> messages;
    for (const char* station : {"A", "B", "C"}) messages.push_back(parameters(station, 0, withPower("··150W"_cp)));
    std::vector<ClubMessage> logged;
    for (int i = 0; i < 600; ++i) {
        std::string station(1, static_cast<char>('A' + random() % 3));
        auto serial = static_cast<std::uint64_t>(i + 1);
        char code = static_cast<char>('A' + random() % 4);
        std::string call = "K" + std::to_string(random() % 40) + "X";
        switch (random() % 10) {
            case 0:
                if (!logged.empty()) {
                    const ClubMessage& gone = logged[random() % logged.size()];
                    messages.push_back(deleted(gone.station, gone.serial));
                }
                break;
            case 1:
                if (!logged.empty()) messages.push_back(logged[random() % logged.size()]);  // told twice
                break;
            default:
                logged.push_back(test::logged(station, serial, code, call, "1200"));
                messages.push_back(logged.back());
        }
    }
    ClubLog club = buildClubLog(messages, "A");
    ASSERT_EQ(club.outcome, ClubLog::Outcome::written);
    ASSERT_FALSE(club.dupes.empty());  // the repeats are there to be left out
    BandModeCounts clubCounts = parseLogHeader(club.text, 5)->bandModeCounts;

    ClubTally tally = tallyClubMessages(messages);
    EXPECT_EQ(tally.bandModeCounts(), clubCounts);
    EXPECT_EQ(tally.qsoTotal(), static_cast<long long>(club.qsos));

    ClubBoard board;
    for (const ClubMessage& m : messages) board.apply(m, t0);
    BoardState state = board.state(t0);
    EXPECT_EQ(state.bandModeCounts, clubCounts);
    EXPECT_EQ(state.qsoTotal, static_cast<long long>(club.qsos));
    EXPECT_EQ(state.claimedScore, entrySummary(clubCounts, withPower("··150W"_cp)).claimedScore);
}

// Each station's line by the servers' time: its QSOs not deleted, those of the last hour
// and the last ten minutes, the minutes since its newest, and that QSO's band/mode.
TEST(ClubBoard, StationLinesFollowTheServersTime) {
    ClubBoard board;
    board.apply(logged("A", 1, 'E', "K1A", "1200"), t0);
    board.apply(logged("B", 2, 'G', "K2B", "1205"), t0 + 5 * minute);
    board.apply(logged("A", 3, 'E', "K3C", "1250"), t0 + 50 * minute);
    board.apply(logged("A", 4, 'H', "K4D", "1255"), t0 + 55 * minute);
    board.apply(deleted("B", 2), t0 + 56 * minute);
    board.apply(parameters("C", 5, StationParameters{}), t0 + 57 * minute);

    BoardState state = board.state(t0 + 61 * minute);
    ASSERT_EQ(state.stations.size(), 3u);
    const BoardStation& a = line(state, "A");
    EXPECT_EQ(a.qsos, 3);
    EXPECT_EQ(a.lastHour, 2);
    EXPECT_EQ(a.lastTenMinutes, 1);
    EXPECT_EQ(a.minutesSinceLastQso, 6);
    EXPECT_EQ(a.code, 'H');
    EXPECT_EQ(a.liveness, BoardStation::Liveness::unknown);
    const BoardStation& b = line(state, "B");  // its one QSO deleted
    EXPECT_EQ(b.qsos, 0);
    EXPECT_EQ(b.code, 0);
    EXPECT_FALSE(b.minutesSinceLastQso);
    EXPECT_EQ(line(state, "C").qsos, 0);  // heard, never logged
    EXPECT_EQ(state.lastHour, 2);
    EXPECT_EQ(state.qsoTotal, 3);

    // Without a time from the servers, nothing is counted by it.
    BoardState timeless = board.state(std::nullopt);
    EXPECT_EQ(line(timeless, "A").lastHour, 0);
    EXPECT_FALSE(line(timeless, "A").minutesSinceLastQso);
    EXPECT_TRUE(timeless.hours.empty());
}

TEST(ClubBoard, NewestQsosAreTheLatestNotDeleted) {
    ClubBoard board;
    for (int i = 1; i <= 25; ++i)
        board.apply(logged(i % 2 ? "A" : "B", static_cast<std::uint64_t>(i), 'E', "K" + std::to_string(i), "1200"),
                    t0 + i);
    board.apply(logged("A", 25, 'E', "K25", "1200"), t0 + 26);  // told again
    board.apply(deleted("A", 23), t0 + 27);
    BoardState state = board.state(t0 + 30);
    ASSERT_EQ(state.newest.size(), boardNewestQsos);
    EXPECT_EQ(state.newest[0], (BoardQso{"A", "K25", "1200", 'E'}));
    EXPECT_EQ(state.newest[1].call, "K24");
    EXPECT_EQ(state.newest[2].call, "K22");
    EXPECT_EQ(state.newest.back().call, "K5");
}

// Hours since 1970 on the servers' clock, from the first QSO's hour (24 at most) to now's.
TEST(ClubBoard, QsosPerHourOfTheServersClock) {
    const std::int64_t hour0 = t0 / nsPerHour * nsPerHour;
    ClubBoard board;
    board.apply(logged("A", 1, 'E', "K1A", "1200"), hour0 + 10 * minute);
    board.apply(logged("A", 2, 'E', "K2A", "1201"), hour0 + 20 * minute);
    board.apply(logged("B", 3, 'E', "K3A", "1400"), hour0 + 2 * nsPerHour);
    board.apply(deleted("A", 2), hour0 + 2 * nsPerHour);
    BoardState state = board.state(hour0 + 3 * nsPerHour + minute);
    EXPECT_EQ(state.hours,
              (std::vector<BoardHour>{
                  {hour0, 1}, {hour0 + nsPerHour, 0}, {hour0 + 2 * nsPerHour, 1}, {hour0 + 3 * nsPerHour, 0}}));
    BoardState later = board.state(hour0 + 40 * nsPerHour);
    ASSERT_EQ(later.hours.size(), static_cast<std::size_t>(boardHours));
    EXPECT_EQ(later.hours.back().startNs, hour0 + 40 * nsPerHour);
}

// Two stations on one band/mode: without presence, told by QSOs of the last ten minutes;
// with presence, by what the live stations say, and a gone station warns first.
TEST(ClubBoard, WarnsOfSharedBandModesStationsGoneAndClocksOff) {
    ClubBoard board;
    board.apply(logged("A", 1, 'G', "K1A", "1200"), t0);
    board.apply(logged("B", 2, 'G', "K2B", "1201"), t0 + minute);
    board.apply(logged("C", 3, 'G', "K3C", "1130"), t0 - 30 * minute);  // long ago
    board.apply(logged("D", 4, 'E', "K4D", "1202"), t0 + 2 * minute);

    BoardState recent = board.state(t0 + 3 * minute);
    EXPECT_EQ(warningTexts(recent), (std::vector<std::string>{"20m SSB AT A AND B"}));
    EXPECT_EQ(line(recent, "A").sharesWith, (std::vector<std::string>{"B"}));
    EXPECT_TRUE(line(recent, "C").sharesWith.empty());
    EXPECT_TRUE(warningTexts(board.state(t0 + 20 * minute)).empty());

    board.setPresence("A", StationPresence{true, 'E', 2 * minute + 10'000'000'000});
    board.setPresence("B", StationPresence{false, 'G', std::nullopt});
    board.setPresence("C", StationPresence{true, 'G', -30'000'000'000});
    board.setPresence("D", StationPresence{true, 0, std::nullopt});
    BoardState present = board.state(t0 + 20 * minute);
    EXPECT_EQ(warningTexts(present), (std::vector<std::string>{"B OFFLINE", "A CLOCK +2 MIN"}));
    EXPECT_EQ(line(present, "A").code, 'E');  // presence over its QSOs
    EXPECT_EQ(line(present, "D").code, 'E');  // no band/mode said: its newest QSO's
    EXPECT_EQ(line(present, "B").liveness, BoardStation::Liveness::gone);
    EXPECT_FALSE(line(present, "C").clockDifferenceNs);  // within a minute

    board.setPresence("D", StationPresence{true, 'E', -3 * minute});
    EXPECT_EQ(warningTexts(board.state(t0 + 20 * minute)),
              (std::vector<std::string>{"B OFFLINE", "40m SSB AT A AND D", "A CLOCK +2 MIN", "D CLOCK -3 MIN"}));
}

// The score takes the parameters most stations share; each field the stations disagree on
// is named with who has which, and a station known to be gone no longer takes part.
TEST(ClubBoard, ParametersOfTheMostStationsAndWhereTheyDiffer) {
    ClubBoard board;
    board.apply(parameters("A", 1, withPower("5W-BAT")), t0);
    board.apply(parameters("B", 2, withPower("··150W"_cp)), t0);
    board.apply(parameters("C", 3, withPower("··150W"_cp)), t0);
    board.apply(logged("A", 4, 'E', "K1A", "1200"), t0);
    board.apply(logged("B", 5, 'F', "K2B", "1200"), t0);

    BoardState state = board.state(t0);
    EXPECT_EQ(state.parameters, withPower("··150W"_cp));
    EXPECT_EQ(state.claimedScore, 2 * (1 + 2));
    EXPECT_EQ(warningTexts(state),
              (std::vector<std::string>{"POWER CLASS DIFFERS: 5W-BAT AT A; " + std::string("··150W"_cp) + " AT B, C"}));

    StationParameters claims = withPower("··150W"_cp);
    claims.bonusClaims[publicPlace] = 100;
    board.apply(parameters("C", 6, claims), t0);
    EXPECT_EQ(warningTexts(board.state(t0)).back(), "BONUS CLAIMS DIFFER: A, B; C");

    board.setPresence("A", StationPresence{false, 0, std::nullopt});
    EXPECT_EQ(warningTexts(board.state(t0)), (std::vector<std::string>{"A OFFLINE", "BONUS CLAIMS DIFFER: B; C"}));
}

TEST(StreamClock, TheLatestReadingOfTheServersMovedOnBySteadyTime) {
    StreamClock clock;
    EXPECT_FALSE(clock.now(5));
    clock.observe(t0, 1000);         // stored long before it arrived: an old message
    clock.observe(t0 + 9000, 2000);  // a fresh one tells more
    clock.observe(t0 + 3000, 2500);  // an older one later changes nothing
    EXPECT_EQ(clock.now(4000), t0 + 11000);
}

// A club of today's rules: its bands and modes, which the classic ones are not.
TEST(ClubBoard, KeepsTheClubByItsOwnRules) {
    const RuleSet& rules = currentRules;
    auto codeOf = [&](std::string_view band, std::string_view mode) {
        for (int k = 0; k < rules.bandModeCount(); ++k)
            if (rules.bandOf(k).name == band && rules.modeOf(k).name == mode) return rules.codeOf(k);
        ADD_FAILURE() << band << " " << mode;
        return '?';
    };
    const char sixDigital = codeOf("6m", "DG");
    ClubBoard board(rules);
    board.apply(logged("A", 1, sixDigital, "K1A", "1200"), t0);
    board.apply(logged("B", 2, sixDigital, "K2B", "1201"), t0 + minute);
    board.apply(logged("B", 3, static_cast<char>('A' + rules.bandModeCount()), "K3C", "1202"), t0 + minute);

    BoardState state = board.state(t0 + 2 * minute);
    EXPECT_EQ(state.rules, &rules);
    EXPECT_EQ(state.qsoTotal, 2);
    EXPECT_EQ(state.bandModeCounts[static_cast<std::size_t>(rules.indexOf(sixDigital))], 2);
    EXPECT_EQ(warningTexts(state), (std::vector<std::string>{"6m DG AT A AND B"}));
    EXPECT_EQ(line(state, "B").qsos, 1);
}

}  // namespace
}  // namespace qx0z::test
