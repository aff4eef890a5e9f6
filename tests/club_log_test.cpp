// The club's log built from the stream's messages: which QSOs it holds, in what order and
// with what numbers, which it leaves out as dupes, its header, and the 9,999 limit.
#include "log/club_log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "club_messages.h"
#include "current_log.h"
#include "log/cabrillo.h"
#include "log/log_file.h"
#include "log/log_header.h"

namespace qx0z::test {
namespace {

// The parameters of `station` with `ownCall`, the rest as at start-up.
ClubMessage parameters(std::string station, std::string ownCall) {
    StationParameters p;
    p.ownCall = std::move(ownCall);
    // The qualifier is needed to reach the three-argument builder: an unqualified call would find
    // this two-argument function first and stop there. Serial 0 serves the tests that do not look
    // at the parameters' serial.
    return test::parameters(std::move(station), 0, std::move(p));
}

// "CODE CALL NUMBER HHMM" of each record of the text.
std::vector<std::string> recordsOf(const LogText& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < recordCount(text); ++i) {
        // Records have a fixed length and follow the header directly, so record i starts i whole
        // lengths after firstRecord.
        std::size_t p = firstRecord + i * QSO_RECORD_LENGTH;
        // The number read here is the one in the log's text and not the station's serial: serial 7
        // of station B comes out as number 2 when it is the second QSO of the stream.
        out.push_back(std::string(1, recordCode(text, p)) + " " + recordCall(text, p) + " " +
                      std::to_string(recordNumber(text, p)) + " " + recordHour(text, p) + recordMinute(text, p));
    }
    return out;
}

struct Case {
    const char* name;
    std::vector<ClubMessage> messages;
    std::vector<std::string> records;
    // Each entry names the call and code, then the station and time of the QSO left out, then the
    // station and time of the one that was kept.
    std::vector<LeftOutDupe> dupes;
};

TEST(ClubLog, HoldsEveryStationsQsosInStreamOrderWithoutTheDupes) {
    // Station and serial together identify a QSO, which is why a repeated message counts once and
    // a deletion at B spares serial 1 of A. Dupes are judged as if deleted QSOs had never been
    // there: with A's W1AW of 14:05 deleted, B's of 14:10 becomes number 1 and is not listed as
    // left out.
    const std::vector<Case> cases = {
        {"stations interleaved, numbered from 1 in the stream's order",
         {parameters("A", "W9A"), logged("A", 1, 'E', "K1A", "1401"), logged("B", 7, 'H', "K2B", "1402"),
          logged("A", 2, 'E', "K3C", "1403")},
         {"E K1A 1 1401", "H K2B 2 1402", "E K3C 3 1403"},
         {}},
        {"the same call on the same band/mode at two stations: the later one is left out",
         {parameters("A", "W9A"), logged("A", 1, 'E', "W1AW", "1405"), logged("B", 1, 'E', "W1AW", "1405"),
          logged("B", 2, 'E', "K2B", "1406")},
         {"E W1AW 1 1405", "E K2B 2 1406"},
         {{"W1AW", 'E', "B", "1405", "A", "1405"}}},
        {"a dupe logged on purpose at one station is left out too",
         {parameters("A", "W9A"), logged("A", 1, 'B', "N0X", "0100"), logged("A", 2, 'B', "N0X", "0230")},
         {"B N0X 1 0100"},
         {{"N0X", 'B', "A", "0230", "A", "0100"}}},
        {"the same call on another band or mode is a new QSO",
         {parameters("A", "W9A"), logged("A", 1, 'E', "W1AW", "1405"), logged("B", 1, 'F', "W1AW", "1406"),
          logged("C", 1, 'G', "W1AW", "1407")},
         {"E W1AW 1 1405", "F W1AW 2 1406", "G W1AW 3 1407"},
         {}},
        {"a deleted QSO is gone, and the next with its call stays",
         {parameters("A", "W9A"), logged("A", 1, 'E', "W1AW", "1405"), logged("B", 1, 'E', "W1AW", "1410"),
          deleted("A", 1)},
         {"E W1AW 1 1410"},
         {}},
        {"a deletion names its station: another station's serial 1 stays",
         {parameters("A", "W9A"), logged("A", 1, 'E', "K1A", "1405"), logged("B", 1, 'E', "K2B", "1410"),
          deleted("B", 1)},
         {"E K1A 1 1405"},
         {}},
        {"a message read twice is one QSO",
         {parameters("A", "W9A"), logged("A", 1, 'E', "K1A", "1405"), logged("A", 1, 'E', "K1A", "1405")},
         {"E K1A 1 1405"},
         {}},
        {"no QSOs yet: the header alone", {parameters("A", "W9A")}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case holds parameters of station A because the log's header is made from them;
        // without them the outcome would be noParameters.
        ClubLog club = buildClubLog(c.messages, "A");
        ASSERT_EQ(club.outcome, ClubLog::Outcome::written);
        EXPECT_EQ(recordsOf(club.text), c.records);
        EXPECT_EQ(club.qsos, c.records.size());
        EXPECT_EQ(club.dupes, c.dupes);
        EXPECT_TRUE(holdsWholeRecords(club.text));
    }
}

TEST(ClubLog, HeaderHoldsTheNamedStationsLastParametersAndTheRecountedCounters) {
    // A's parameters come twice, with QSOs of three stations in between, so that the header can be
    // seen to take the last ones whatever their place in the stream.
    std::vector<ClubMessage> messages = {parameters("A", "W9OLD"),
                                         logged("A", 1, 'E', "K1A", "1401"),
                                         parameters("B", "W9B"),
                                         logged("B", 1, 'E', "K2B", "1402"),
                                         logged("B", 2, 'E', "K1A", "1403"),  // left out: not counted
                                         logged("C", 1, 'P', "K3C", "1404"),
                                         parameters("A", "W9NEW")};
    ClubLog club = buildClubLog(messages, "A");
    ASSERT_EQ(club.outcome, ClubLog::Outcome::written);
    auto header = parseLogHeader(club.text, 5);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->stationParameters.ownCall, "W9NEW");
    BandModeCounts counts{};
    // K1A from A and K2B from B make the two on 40 m SSB. C's QSO counts as well, although C never
    // sent parameters.
    counts[bandModeIndex('E')] = 2;
    counts[bandModeIndex('P')] = 1;
    EXPECT_EQ(header->bandModeCounts, counts);

    // The own call opens the header and is filled up with x to nine characters, so W9B is followed
    // by six of them.
    EXPECT_EQ(buildClubLog(messages, "B").text.substr(0, 9), "W9Bxxxxxx");
    EXPECT_EQ(buildClubLog(messages, "D").outcome, ClubLog::Outcome::noParameters);
}

// Distinct calls W0 W1 ... on 40 m SSB, after A's parameters; `dupes` of W0 behind them.
std::vector<ClubMessage> club(std::size_t qsos, std::size_t dupes) {
    // The dupes come from station B and repeat W0 at a later time, so each of them loses to A's
    // first QSO. Both loops number from serial 1, which does not clash because the stations
    // differ.
    std::vector<ClubMessage> messages = {parameters("A", "W9A")};
    for (std::size_t i = 0; i < qsos; ++i) messages.push_back(logged("A", i + 1, 'E', "W" + std::to_string(i), "1200"));
    for (std::size_t i = 0; i < dupes; ++i) messages.push_back(logged("B", i + 1, 'E', "W0", "1300"));
    return messages;
}

TEST(ClubLog, NineThousandNineHundredNinetyNineQsosFitOneMoreDoesNot) {
    ClubLog full = buildClubLog(club(9999, 5), "A");
    ASSERT_EQ(full.outcome, ClubLog::Outcome::written);
    // Index 9998 is the last of 9,999 records, and its number is the highest that the log can
    // hold.
    EXPECT_EQ(recordNumber(full.text, firstRecord + 9998 * QSO_RECORD_LENGTH), 9999);
    EXPECT_EQ(full.dupes.size(), 5u);  // the dupes left out do not count against the limit

    ClubLog over = buildClubLog(club(10000, 0), "A");
    EXPECT_EQ(over.outcome, ClubLog::Outcome::tooManyQsos);
    // The count still tells how many QSOs there were, although no text is built, not even a
    // shortened one.
    EXPECT_EQ(over.qsos, 10000u);
    EXPECT_TRUE(over.text.empty());
}

TEST(ClubLog, StationFromStreamIsThatStationsLogAloneWithItsDupesAndItsLastSerial) {
    std::vector<ClubMessage> messages = {
        parameters("A", "W9OLD"),
        logged("A", 10, 'E', "K1A", "1401"),
        logged("B", 99, 'E', "K2B", "1402"),
        logged("A", 11, 'E', "K1A", "1403"),  // a dupe it logged itself is in its own log
        logged("A", 12, 'H', "K3C", "1404"),
        deleted("A", 10),
        parameters("A", "W9NEW"),  // the parameters' serial is the highest the station gave
    };
    messages.back().serial = 13;
    StationFromStream a = stationFromStream(messages, "A");
    EXPECT_EQ(recordsOf(a.log.logText), (std::vector<std::string>{"E K1A 1 1403", "H K3C 2 1404"}));
    EXPECT_EQ(a.keys, (std::vector<ClubQsoKey>{{0, 11}, {0, 12}}));
    EXPECT_EQ(a.lastSerial, 13u);
    EXPECT_EQ(a.parameters.ownCall, "W9NEW");
    EXPECT_EQ(a.log.qsoTotal, 2);
    auto header = parseLogHeader(a.log.logText, 5);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->bandModeCounts, a.log.bandModeCounts);
    EXPECT_EQ(header->stationParameters.ownCall, "W9NEW");

    StationFromStream unknown = stationFromStream(messages, "C");
    EXPECT_EQ(recordCount(unknown.log.logText), 0u);
    EXPECT_EQ(unknown.lastSerial, 0u);
    EXPECT_EQ(unknown.parameters, StationParameters{});
}

// A club of today's rules: the exchange and date of each QSO come through the messages
// into the details, and so into the Cabrillo entry; a station of the classic rules is
// no part of it.
TEST(ClubLog, UnderTheCurrentRulesTheExchangeComesThroughAndOtherRulesStayOut) {
    const char dg6 = currentCode("6m", "DG"), ph20 = currentCode("20m", "PH");
    const QsoDetail ct{"20250628", "2A", "CT", std::nullopt}, eny{"20250629", "1D", "ENY", std::nullopt};
    const std::vector<ClubMessage> messages = {
        under(currentRules, test::parameters("A", 1, currentStation())),
        under(currentRules, logged("A", 2, dg6, "W1AW", "1815"), ct),
        logged("C", 1, 'E', "K1ABC", "1816"),  // classic
        under(currentRules, logged("B", 1, ph20, "W1AW", "0102"), eny),
        under(currentRules, logged("B", 2, dg6, "W1AW", "0103"), eny),  // a dupe of A's
    };
    ClubLog club = buildClubLog(messages, "A", currentRules);
    ASSERT_EQ(club.outcome, ClubLog::Outcome::written);
    EXPECT_EQ(recordsOf(club.text),
              (std::vector<std::string>{std::string(1, dg6) + " W1AW 1 1815", std::string(1, ph20) + " W1AW 2 0102"}));
    EXPECT_EQ(club.details, detailRecord(ct) + detailRecord(eny));
    EXPECT_EQ(club.dupes, (std::vector<LeftOutDupe>{{"W1AW", dg6, "B", "0103", "A", "1815"}}));
    EXPECT_EQ(leftOutLine(club.dupes[0], currentRules), "W1AW 6 DG: left out B 01:03, worked by A 18:15");

    // The file --summary and --cabrillo read: the header of today's rules and the details.
    const std::string bytes = logFileBytes(club.text, club.details, currentRules);
    LogFileRead read = readLogFileBytes(bytes, 1 << 20, 5, currentRules);
    EXPECT_EQ(read.problem, LogFileRead::Problem::none);
    EXPECT_EQ(read.details, club.details);
    std::vector<CabrilloQso> qsos = cabrilloQsos(club.text, club.details, currentRules);
    ASSERT_EQ(qsos.size(), 2u);
    EXPECT_EQ(qsos[0], (CabrilloQso{dg6, "W1AW", "1815", ct}));
    EXPECT_EQ(qsos[1], (CabrilloQso{ph20, "W1AW", "0102", eny}));

    // The classic club of the same stream has C's QSO alone, and no parameters of A.
    EXPECT_EQ(buildClubLog(messages, "A").outcome, ClubLog::Outcome::noParameters);
    EXPECT_EQ(buildClubLog(messages, "C").outcome, ClubLog::Outcome::noParameters);
}

TEST(ClubLog, ItsMessagesAreTakenByRuleSetAndWhatIsLeftOutIsCounted) {
    ClubMessages taken;
    const std::string run = "0f3c9a1b22d4e5f6";
    for (const char* payload : {"LOG 1 E K1ABC 1401", "LOG 2 E k1abc 1401"})
        taken.take("qx0z.club.A", payload, classicRules);
    taken.take("qx0z.club.B", "2 LOG B " + run + " 1 current S W1AW 1815 20250628 2A CT", classicRules);
    taken.take("qx0z.club.B", "2 LOG A " + run + " 2 classic E W1AW 1815", classicRules);
    taken.take("qx0z.club.D", "2 LOG D " + run + " 1 winter E W1AW 1815", classicRules);
    taken.take("elsewhere.A", "LOG 3 E K1ABC 1401", classicRules);
    ASSERT_EQ(taken.messages.size(), 1u);
    EXPECT_EQ(taken.messages[0].call, "K1ABC");
    EXPECT_EQ(taken.dropped, (std::map<std::string, int>{{"A", 1}, {"B", 1}}));
    ASSERT_EQ(taken.otherRules.size(), 2u);
    EXPECT_EQ(taken.otherRules["B"].rules, "current");
    EXPECT_EQ(taken.otherRules["D"].rules, "");
}

TEST(ClubLog, LeftOutLineNamesBothStationsAndTimes) {
    // The code is spelled out as band and mode, and the time gets its colon here. In the second
    // line both QSOs come from one station, which is then named twice.
    EXPECT_EQ(leftOutLine({"W1AW", 'E', "B", "1407", "A", "1405"}), "W1AW 40 SSB: left out B 14:07, worked by A 14:05");
    EXPECT_EQ(leftOutLine({"K9X", 'B', "C", "0001", "C", "0000"}), "K9X 160 CW: left out C 00:01, worked by C 00:00");
}

}  // namespace
}  // namespace qx0z::test
