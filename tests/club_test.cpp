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

constexpr std::uint64_t run = 0x0f3c9a1b22d4e5f6;
constexpr const char* runText = "0f3c9a1b22d4e5f6";

std::string withRun(const char* before, const char* after) { return std::string(before) + runText + after; }

TEST(ClubMessage, EachKindComesBackAsItWent) {
    struct Case {
        ClubMessage message;
        EncodedClubMessage encoded;  // the payload of the parameters is checked by its decoding only
    };
    const QsoDetail detail{"20260628", "2A", "CT", std::nullopt};
    const Case cases[] = {
        {logged("A", 17, 'E', "W1AW", "1407", run),
         {"qx0z.club.A", withRun("A.", ".17"), withRun("2 LOG A ", " 17 classic E W1AW 1407")}},
        {logged("CW1", 1766432000123, 'P', "KA4DDDDDD", "0005", run),
         {"qx0z.club.CW1", withRun("CW1.", ".1766432000123"),
          withRun("2 LOG CW1 ", " 1766432000123 classic P KA4DDDDDD 0005")}},
        {logged("B2", 3, 'A', "VE3/W1AW", "2359", 0),
         {"qx0z.club.B2", "B2.0000000000000000.3", "2 LOG B2 0000000000000000 3 classic A VE3/W1AW 2359"}},
        {under(currentRules, logged("A", 4, 'X', "G3ZZZ", "0001", run), {"20260629", "1A", "DX", std::nullopt}),
         {"qx0z.club.A", withRun("A.", ".4"), withRun("2 LOG A ", " 4 current X G3ZZZ 0001 20260629 1A DX")}},
        {under(currentRules, logged("A", 5, 'S', "W1AW", "1407", run), detail),
         {"qx0z.club.A", withRun("A.", ".5"), withRun("2 LOG A ", " 5 current S W1AW 1407 20260628 2A CT")}},
        // A deletion is a message of its own: its own serial, the QSO's run and serial.
        {deleted("A", 17, 0x00000000000000ab, run, 18),
         {"qx0z.club.A", withRun("A.", ".18"), withRun("2 DEL A ", " 18 classic 00000000000000ab 17")}},
        {parameters("ABCDE", 4, someParameters(), run), {"qx0z.club.ABCDE", withRun("ABCDE.", ".4"), ""}},
        {under(currentRules, parameters("A", 6, startupParameters(currentRules, 2026), run)),
         {"qx0z.club.A", withRun("A.", ".6"), ""}},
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

// Old streams hold the club's first messages: they read as run 0 of the classic rules.
TEST(ClubMessage, TheFirstFormStillReads) {
    std::string header = encodeClubMessage(parameters("A", 1, someParameters())).payload;
    header = header.substr(header.size() - LOG_HEADER_LENGTH);
    struct Case {
        std::string payload;
        ClubMessage message;
    };
    const Case cases[] = {
        {"LOG 17 E W1AW 1407", logged("A", 17, 'E', "W1AW", "1407")},
        {"DEL 17", deleted("A", 17)},
        {"PAR 4 " + header, parameters("A", 4, someParameters())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(decodeClubMessage("qx0z.club.A", c.payload), c.message);
    }
    // A club of other rules believes none of them.
    EXPECT_EQ(readClubMessage("qx0z.club.A", "LOG 17 E W1AW 1407", &currentRules).refusal, ClubRefusal::otherRules);
}

// What anyone on the network might write on a subject, and why it is not believed.
TEST(ClubMessage, WhatThisProgramDoesNotWriteIsRefusedWithItsReason) {
    std::string header = encodeClubMessage(parameters("A", 1, StationParameters{})).payload;
    header = header.substr(header.size() - LOG_HEADER_LENGTH);
    std::string par = withRun("2 PAR A ", " 9 classic ");
    auto withCall = [&](std::string call) {
        std::string h = header;
        h.replace(0, call.size(), call);
        return par + h;
    };
    std::string log = withRun("2 LOG A ", " 1 classic ");
    std::string current = withRun("2 LOG A ", " 1 current ");
    using R = ClubRefusal;
    struct Case {
        const char* why;
        std::string subject;
        std::string payload;
        ClubRefusal refusal;
    };
    const Case cases[] = {
        {"another subject", "other.club.A", "LOG 1 E W1AW 1407", R::notTheClubs},
        {"no station", "qx0z.club.", "LOG 1 E W1AW 1407", R::malformed},
        {"station too long", "qx0z.club.ABCDEF", "LOG 1 E W1AW 1407", R::malformed},
        {"lower-case station", "qx0z.club.a", "LOG 1 E W1AW 1407", R::malformed},
        {"station with a dot", "qx0z.club.A.B", "LOG 1 E W1AW 1407", R::malformed},
        {"unknown kind", "qx0z.club.A", "ADD 1 E W1AW 1407", R::malformed},
        {"no serial", "qx0z.club.A", "LOG", R::malformed},
        {"serial not a number", "qx0z.club.A", "LOG x1 E W1AW 1407", R::malformed},
        {"serial too long", "qx0z.club.A", "LOG 123456789012345678901 E W1AW 1407", R::malformed},
        {"code beyond P", "qx0z.club.A", "LOG 1 Q W1AW 1407", R::malformed},
        {"two-letter code", "qx0z.club.A", "LOG 1 EE W1AW 1407", R::malformed},
        {"call too long", "qx0z.club.A", "LOG 1 E W1AWW1AWW1 1407", R::malformed},
        {"call in lower case", "qx0z.club.A", "LOG 1 E w1aw 1407", R::malformed},
        {"call with a mark", "qx0z.club.A", "LOG 1 E W1<AW 1407", R::malformed},
        {"hour 24", "qx0z.club.A", "LOG 1 E W1AW 2400", R::malformed},
        {"minute 60", "qx0z.club.A", "LOG 1 E W1AW 1260", R::malformed},
        {"time too short", "qx0z.club.A", "LOG 1 E W1AW 140", R::malformed},
        {"a field too many", "qx0z.club.A", "LOG 1 E W1AW 1407 X", R::malformed},
        {"a field too few", "qx0z.club.A", "LOG 1 E W1AW", R::malformed},
        {"deletion with more", "qx0z.club.A", "DEL 1 W1AW", R::malformed},
        {"a blank after the last word", "qx0z.club.A", "DEL 1 ", R::malformed},
        {"a blank after the time", "qx0z.club.A", "LOG 1 E W1AW 1407 ", R::malformed},
        {"a serial with a leading zero", "qx0z.club.A", "DEL 01", R::malformed},
        {"header cut short", "qx0z.club.A", "PAR 1 " + header.substr(1), R::malformed},
        {"header without its signature", "qx0z.club.A", "PAR 1 " + header.substr(0, 196) + "xxxx", R::malformed},
        {"the payload names another station", "qx0z.club.A", withRun("2 LOG B ", " 1 classic E W1AW 1407"),
         R::otherStation},
        {"a deletion naming another station", "qx0z.club.A", withRun("2 DEL B ", " 2 classic ") + runText + " 1",
         R::otherStation},
        {"a run of 15 digits", "qx0z.club.A", "2 LOG A 0f3c9a1b22d4e5f 1 classic E W1AW 1407", R::malformed},
        {"a run in capitals", "qx0z.club.A", "2 LOG A 0F3C9A1B22D4E5F6 1 classic E W1AW 1407", R::malformed},
        {"a rule set nobody knows", "qx0z.club.A", withRun("2 LOG A ", " 1 winter E W1AW 1407"), R::otherRules},
        {"a deletion without its run", "qx0z.club.A", withRun("2 DEL A ", " 2 classic 1"), R::malformed},
        {"an escape in the call", "qx0z.club.A", log + "E W1\x1b[2J 1407", R::controlByte},
        {"a line end", "qx0z.club.A", log + "E W1AW 1407\n", R::controlByte},
        {"DEL byte", "qx0z.club.A", log + "E W1AW\x7f 1407", R::controlByte},
        {"escape bytes in the parameters' call", "qx0z.club.A", withCall("\x1b]0;X\x07"), R::controlByte},
        {"a power class of no rule set", "qx0z.club.A", par + header.substr(0, 17) + "QRO999" + header.substr(23),
         R::malformed},
        {"a QSO as long as a header", "qx0z.club.A", log + "E W1AW 1407" + std::string(200, ' '), R::tooLarge},
        {"anything longer than a header", "qx0z.club.A", par + header + std::string(200, 'x'), R::tooLarge},
        {"a code of the current rules under the classic", "qx0z.club.A", log + "X W1AW 1407", R::malformed},
        {"the current rules without the exchange", "qx0z.club.A", current + "S W1AW 1407", R::malformed},
        {"an unknown section", "qx0z.club.A", current + "S W1AW 1407 20260628 2A XX", R::malformed},
        {"a class of no form", "qx0z.club.A", current + "S W1AW 1407 20260628 2Z CT", R::malformed},
        {"a date of no form", "qx0z.club.A", current + "S W1AW 1407 20261328 2A CT", R::malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ClubDecoding read = readClubMessage(c.subject, c.payload);
        EXPECT_FALSE(read.message.has_value());
        EXPECT_EQ(read.refusal, c.refusal);
    }
    // The panel names the subject's station in plain characters.
    EXPECT_EQ(shownSubjectStation("qx0z.club.A"), "A");
    EXPECT_EQ(shownSubjectStation("qx0z.club.\x1b[2Jverylongname"), "?[2Jverylong");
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
        {"own QSOs of an earlier run count", {logged("A", 3, 'E', "W1AW", "1300")}, {{"A", 3, 'E', "1300"}}, 1, 0},
        {"parameters alone make a station heard", {parameters("D", 1, someParameters())}, {}, 0, 1},
        {"the same serial of two runs is two QSOs",
         {logged("B", 1, 'E', "W1AW", "1407", 5), logged("B", 1, 'E', "W1AW", "1408", 6)},
         {{"B", 1, 'E', "1407", 5}, {"B", 1, 'E', "1408", 6}},
         2,
         1},
        {"a deletion names its run",
         {logged("B", 1, 'E', "W1AW", "1407", 5), logged("B", 1, 'E', "W1AW", "1408", 6), deleted("B", 1, 5, 6, 2)},
         {{"B", 1, 'E', "1408", 6}},
         1,
         1},
        {"own QSOs of this run are left out, of another run count",
         {logged("A", 7, 'E', "W1AW", "1407", 9)},
         {{"A", 7, 'E', "1407", 9}},
         1,
         0},
        {"another rule set's QSO is not the club's",
         {under(currentRules, logged("B", 1, 'E', "W1AW", "1407"), {"20260628", "2A", "CT", std::nullopt})},
         {},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClubIndex index("A");
        index.markOwn({0, 7});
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
