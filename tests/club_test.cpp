// The club's pure parts: its messages, the worked index the messages build, the merge of
// the own and the club's worked lines, and the match of the own log to the stream's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/club_index.h"
#include "log/club_message.h"
#include "log/club_run.h"
#include "platform/posix/run_id.h"
#include "log/club_worked.h"
#include "log/remove_record.h"
#include "club_messages.h"
#include "log_builder.h"
#include "logging/worked_lookup.h"
#include "platform/cp437.h"

namespace qx0z {
// Failures name the hit, not its bytes.
void PrintTo(const WorkedHit& hit, std::ostream* out) { *out << '"' << hit.lead << hit.code << hit.hhmm << '"'; }
}  // namespace qx0z

namespace qx0z::test {
namespace {

StationParameters someParameters() {
    StationParameters p;
    p.ownCall = "W9XYZ";
    p.contestYear = "2026";
    p.timeZone = "EDT";
    p.category = "A";
    p.powerClass = "··150W"_cp;
    p.powerMultiplier = 2;
    p.bonusClaims[emergencyPower] = 100;
    p.bonusClaims[messageCount] = 30;
    p.bonusTotal = 130;
    return p;
}

TEST(ClubMessage, EachKindComesBackAsItWent) {
    struct Case {
        ClubMessage message;
        EncodedClubMessage encoded;  // the payload of the parameters is checked by its decoding only
    };
    const Case cases[] = {
        {logged("A", 17, 'E', "W1AW", "1407"), {"qx0z.club.A", "A.17", "LOG 17 E W1AW 1407"}},
        {logged("CW1", 1766432000123, 'P', "KA4DDDDDD", "0005"),
         {"qx0z.club.CW1", "CW1.1766432000123", "LOG 1766432000123 P KA4DDDDDD 0005"}},
        {logged("B2", 3, 'A', "VE3/W1AW", "2359"), {"qx0z.club.B2", "B2.3", "LOG 3 A VE3/W1AW 2359"}},
        {deleted("A", 17), {"qx0z.club.A", "A.del.17", "DEL 17"}},
        {parameters("ABCDE", 4, someParameters()), {"qx0z.club.ABCDE", "ABCDE.4", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded.id);
        EncodedClubMessage got = encodeClubMessage(c.message);
        EXPECT_EQ(got.subject, c.encoded.subject);
        EXPECT_EQ(got.id, c.encoded.id);
        if (!c.encoded.payload.empty()) {
            EXPECT_EQ(got.payload, c.encoded.payload);
        }
        std::optional<ClubMessage> back = decodeClubMessage(got.subject, got.payload);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.message);
    }
}

TEST(ClubMessage, WhatThisProgramDoesNotWriteIsRefused) {
    std::string header = encodeClubMessage(parameters("A", 1, StationParameters{})).payload.substr(6);
    struct Case {
        const char* why;
        std::string subject;
        std::string payload;
    };
    const Case cases[] = {
        {"another subject", "other.club.A", "LOG 1 E W1AW 1407"},
        {"no station", "qx0z.club.", "LOG 1 E W1AW 1407"},
        {"station too long", "qx0z.club.ABCDEF", "LOG 1 E W1AW 1407"},
        {"lower-case station", "qx0z.club.a", "LOG 1 E W1AW 1407"},
        {"station with a dot", "qx0z.club.A.B", "LOG 1 E W1AW 1407"},
        {"unknown kind", "qx0z.club.A", "ADD 1 E W1AW 1407"},
        {"no serial", "qx0z.club.A", "LOG"},
        {"serial not a number", "qx0z.club.A", "LOG x1 E W1AW 1407"},
        {"serial too long", "qx0z.club.A", "LOG 123456789012345678901 E W1AW 1407"},
        {"code beyond P", "qx0z.club.A", "LOG 1 Q W1AW 1407"},
        {"two-letter code", "qx0z.club.A", "LOG 1 EE W1AW 1407"},
        {"call too long", "qx0z.club.A", "LOG 1 E W1AWW1AWW1 1407"},
        {"call in lower case", "qx0z.club.A", "LOG 1 E w1aw 1407"},
        {"call with a mark", "qx0z.club.A", "LOG 1 E W1<AW 1407"},
        {"hour 24", "qx0z.club.A", "LOG 1 E W1AW 2400"},
        {"minute 60", "qx0z.club.A", "LOG 1 E W1AW 1260"},
        {"time too short", "qx0z.club.A", "LOG 1 E W1AW 140"},
        {"a field too many", "qx0z.club.A", "LOG 1 E W1AW 1407 X"},
        {"a field too few", "qx0z.club.A", "LOG 1 E W1AW"},
        {"deletion with more", "qx0z.club.A", "DEL 1 W1AW"},
        {"a blank after the last word", "qx0z.club.A", "DEL 1 "},
        {"a blank after the time", "qx0z.club.A", "LOG 1 E W1AW 1407 "},
        {"a serial with a leading zero", "qx0z.club.A", "DEL 01"},
        {"header cut short", "qx0z.club.A", "PAR 1 " + header.substr(1)},
        {"header without its signature", "qx0z.club.A", "PAR 1 " + header.substr(0, 196) + "xxxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(decodeClubMessage(c.subject, c.payload).has_value());
    }
}

// What the index holds after a run of messages: the QSOs with each call, the counts.
TEST(ClubIndex, MessagesInTheirOrderBuildTheClubsQsos) {
    struct Case {
        const char* name;
        std::vector<ClubMessage> messages;
        std::vector<ClubQso> w1aw;  // index.worked("W1AW")
        int total;
        int stations;
    };
    const Case cases[] = {
        {"one QSO", {logged("B", 1, 'E', "W1AW", "1407")}, {{"B", 1, 'E', "1407"}}, 1, 1},
        {"two stations, stream order",
         {logged("C", 9, 'H', "W1AW", "1410"), logged("B", 1, 'E', "W1AW", "1407")},
         {{"C", 9, 'H', "1410"}, {"B", 1, 'E', "1407"}},
         2,
         2},
        {"a repeat is stored once",
         {logged("B", 1, 'E', "W1AW", "1407"), logged("B", 1, 'E', "W1AW", "1407")},
         {{"B", 1, 'E', "1407"}},
         1,
         1},
        {"the same serial at two stations is two QSOs",
         {logged("B", 1, 'E', "W1AW", "1407"), logged("C", 1, 'E', "W1AW", "1408")},
         {{"B", 1, 'E', "1407"}, {"C", 1, 'E', "1408"}},
         2,
         2},
        {"a deletion frees the call",
         {logged("B", 1, 'E', "W1AW", "1407"), logged("B", 2, 'E', "K1ABC", "1408"), deleted("B", 1)},
         {},
         1,
         1},
        {"a deletion names its station",
         {logged("B", 1, 'E', "W1AW", "1407"), deleted("C", 1)},
         {{"B", 1, 'E', "1407"}},
         1,
         2},
        {"a deletion of nothing known", {deleted("B", 5)}, {}, 0, 1},
        {"own QSOs logged here are left out", {logged("A", 7, 'E', "W1AW", "1407")}, {}, 0, 0},
        {"own QSOs of an earlier run count",
         {logged("A", 3, 'E', "W1AW", "1300")},
         {{"A", 3, 'E', "1300"}},
         1,
         0},
        {"parameters alone make a station heard", {parameters("D", 1, someParameters())}, {}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClubIndex index("A");
        index.markOwn(7);
        for (const ClubMessage& m : c.messages) index.apply(m);
        EXPECT_EQ(index.worked("W1AW"), c.w1aw);
        EXPECT_EQ(index.qsoCount(), c.total);
        EXPECT_EQ(index.stationsHeard(), c.stations);
        int sum = 0;
        for (int n : index.bandModeCounts()) sum += n;
        EXPECT_EQ(sum, c.total);
    }
}

TEST(ClubIndex, KeepsEachStationsLatestParameters) {
    ClubIndex index("A");
    StationParameters first = someParameters();
    StationParameters second = first;
    second.ownCall = "K0NEW";
    index.apply(parameters("B", 1, first));
    index.apply(logged("C", 1, 'E', "W1AW", "1407"));
    index.apply(parameters("B", 5, second));
    index.apply(parameters("A", 6, first));
    ASSERT_NE(index.parametersOf("B"), nullptr);
    EXPECT_EQ(index.parametersOf("B")->ownCall, "K0NEW");
    EXPECT_EQ(index.parametersOf("C"), nullptr);
    EXPECT_EQ(index.parametersOf("A"), nullptr);
    EXPECT_EQ(index.stationsHeard(), 2);
}

TEST(ClubIndex, CountsPerBandModeFollowLoggingAndDeleting) {
    ClubIndex index("A");
    index.apply(logged("B", 1, 'E', "W1AW", "1407"));
    index.apply(logged("B", 2, 'H', "W1AW", "1408"));
    index.apply(logged("C", 1, 'H', "K1ABC", "1409"));
    index.apply(deleted("B", 2));
    BandModeCounts expected{};
    expected[static_cast<std::size_t>(bandModeIndex('E'))] = 1;
    expected[static_cast<std::size_t>(bandModeIndex('H'))] = 1;
    EXPECT_EQ(index.bandModeCounts(), expected);
}

WorkedHit own(char code, std::string hhmm) { return {std::string(ownWorkedLead), code, std::move(hhmm)}; }
WorkedHit club(std::string station, char code, std::string hhmm) {
    return {clubWorkedLead(station), code, std::move(hhmm)};
}

TEST(ClubWorked, MergedOldestFirstAcrossMidnight) {
    struct Case {
        const char* name;
        std::vector<WorkedHit> own;
        std::vector<WorkedHit> club;
        int now;
        std::vector<WorkedHit> merged;
    };
    const Case cases[] = {
        {"club only, sorted by time", {}, {club("B", 'E', "1410"), club("C", 'E', "1405")}, 900,
         {club("C", 'E', "1405"), club("B", 'E', "1410")}},
        {"interleaved",
         {own('E', "1400"), own('H', "1420")},
         {club("B", 'E', "1410"), club("C", 'E', "1430")},
         900,
         {own('E', "1400"), club("B", 'E', "1410"), own('H', "1420"), club("C", 'E', "1430")}},
        {"same minute: own first", {own('E', "1410")}, {club("B", 'H', "1410")}, 900,
         {own('E', "1410"), club("B", 'H', "1410")}},
        {"over midnight: 23:50 before 00:10",
         {own('E', "0010")},
         {club("B", 'E', "2350")},
         30,
         {club("B", 'E', "2350"), own('E', "0010")}},
        {"the own log's order stands even when its clock went back",
         {own('E', "1420"), own('H', "1400")},
         {club("B", 'E', "1410")},
         900,
         {club("B", 'E', "1410"), own('E', "1420"), own('H', "1400")}},
        {"club QSOs of one minute keep the stream's order",
         {},
         {club("B", 'E', "1410"), club("C", 'H', "1410")},
         900,
         {club("B", 'E', "1410"), club("C", 'H', "1410")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mergeWorked(c.own, c.club, c.now), c.merged);
    }
}

TEST(ClubWorked, TheStationsNameStandsInCharactersTwoToSix) {
    EXPECT_EQ(clubWorkedLead("CW1"), " CW1  ");
    EXPECT_EQ(clubWorkedLead("ABCDE"), " ABCDE");
    EXPECT_EQ(clubWorkedLead("A"), " A    ");
}

TEST(ClubWorked, TheOwnLogIsMatchedToTheStreamsRecordByRecord) {
    QsoLog base;
    base.logText = makeEmptyLogText();
    addQso(base, 'E', "K1A", "1001");
    addQso(base, 'E', "K2B", "1002");
    addQso(base, 'H', "K3C", "1003");
    QsoLog longer = base;
    addQso(longer, 'E', "K4D", "1004");
    LogText withoutOldest = base.logText;
    removeQsoRecord(withoutOldest, firstRecord);
    LogText otherHeader = base.logText;
    otherHeader[0] = 'Q';
    struct Case {
        const char* name;
        LogText a, b;
        std::size_t common;
    };
    const Case cases[] = {
        {"the same", base.logText, base.logText, 3},
        {"only the header differs", base.logText, otherHeader, 3},
        {"one more behind them", base.logText, longer.logText, 3},
        // The records behind a deletion take over the numbers; the QSOs differ all the same.
        {"the oldest deleted", base.logText, withoutOldest, 0},
        {"an empty log", base.logText, makeEmptyLogText(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(commonRecords(c.a, c.b), c.common);
        EXPECT_EQ(commonRecords(c.b, c.a), c.common);
    }
}

TEST(ClubWorked, LookupOverTheClubNamesStationsAndCountsTheirQsos) {
    QsoLog log;
    log.logText = makeEmptyLogText();
    addQso(log, 'H', "W1AW", "1400");
    addQso(log, 'A', "W1AW", "1420");
    std::vector<ClubQso> clubQsos = {
        {"CW1", 1, 'E', "1407"}, {"B", 4, 'O', "1410"}, {"B", 5, 'P', "1430"}, {"C", 2, 'K', "1440"}};
    BandModeLabels labels;
    struct Case {
        const char* name;
        char current;
        int dupeSlot;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"40 m SSB: the dupe from CW1 kept in the last line",
         'E',
         5,
         {" C    14:40 15 SSB ", " B    14:30 10 CW  ", " wrkd 14:20 160SSB ", " CW1  14:07 40 SSB "}},
        {"20 m CW: the own dupe kept in the last line",
         'H',
         5,
         {" C    14:40 15 SSB ", " B    14:30 10 CW  ", " wrkd 14:20 160SSB ", " wrkd 14:00 20 CW  "}},
        {"10 m CW: B's dupe in the second line",
         'P',
         3,
         {" C    14:40 15 SSB ", " B    14:30 10 CW  ", " wrkd 14:20 160SSB ", " B    14:10 10 SSB "}},
        {"80 m CW: no dupe", 'D', 0,
         {" C    14:40 15 SSB ", " B    14:30 10 CW  ", " wrkd 14:20 160SSB ", " B    14:10 10 SSB "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkedLookup got = lookUpWorkedInClub(log.logText, "W1AW", c.current, labels, clubQsos, 15 * 60);
        EXPECT_EQ(got.workedCount, 6);
        EXPECT_EQ(got.dupeSlot, c.dupeSlot);
        std::vector<std::string> lines;
        for (int i = 0; i < workedLines; ++i) lines.push_back(got.workedEntries.substr(i * workedLineLength, workedLineLength));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(ClubWorked, WithoutClubQsosTheLookupIsTheOwnOne) {
    QsoLog log = fiveQsos();
    addQso(log, 'H', "K1A", "1010");
    addQso(log, 'E', "K1A", "1020");
    for (char current : {'A', 'H', 'E', 'D'}) {
        SCOPED_TRACE(current);
        BandModeLabels ownLabels, clubLabels;
        WorkedLookup alone = lookUpWorked(log.logText, "K1A", current, ownLabels);
        WorkedLookup club = lookUpWorkedInClub(log.logText, "K1A", current, clubLabels, {}, 12 * 60);
        EXPECT_EQ(club.workedEntries, alone.workedEntries);
        EXPECT_EQ(club.workedCount, alone.workedCount);
        EXPECT_EQ(club.dupeSlot, alone.dupeSlot);
        EXPECT_EQ(clubLabels.band, ownLabels.band);
    }
}

}  // namespace
}  // namespace qx0z::test

namespace qx0z {
namespace {

TEST(ClubRun, ItsTextReadsBackAndNothingElseDoes) {
    for (std::uint64_t run : {std::uint64_t{1}, std::uint64_t{0x0f3c9a1b22d4e5f6}, ~std::uint64_t{0}}) {
        EXPECT_EQ(runIdText(run).size(), 16u);
        EXPECT_EQ(parseRunId(runIdText(run)), run);
    }
    for (const char* bad : {"", "0f3c9a1b22d4e5f", "0F3C9A1B22D4E5F6", "0f3c9a1b22d4e5f67", "0f3c9a1b22d4e5fg"})
        EXPECT_EQ(parseRunId(bad), std::nullopt) << bad;
    EXPECT_NE(newRunId(), newRunId());
}

}  // namespace
}  // namespace qx0z
