// The check of a log, record by record: the shapes a record must have, the clock's steps
// back and across midnight, and the QSO numbers the findings carry.
#include "log/log_check.h"

#include <gtest/gtest.h>

#include "log_builder.h"

namespace qx0z::test {
namespace {

// The findings of the text `log` would be saved as, as lines.
std::vector<std::string> reportOf(const QsoLog& log, const StationParameters& params = {}) {
    LogText text = savedText(log, params);
    std::optional<LogHeaderValues> header = parseLogHeader(text, 5);
    std::vector<std::string> lines;
    for (const LogFinding& f : checkLog(text, *header)) lines.push_back(findingLine(f));
    return lines;
}

// Record `k` (from 1) replaced by `record`, as a hand edit would leave it.
QsoLog edited(QsoLog log, std::size_t k, std::string_view record) {
    log.logText.replace(LOG_HEADER_LENGTH + (k - 1) * QSO_RECORD_LENGTH, QSO_RECORD_LENGTH, record);
    return log;
}

TEST(LogCheck, RecordsThatAreNotWellFormed) {
    QsoLog two = wellFormedLogAt({"1200", "1201"});
    struct Case {
        std::string record;  // QSO 2's record
        std::string finding;
        std::vector<std::string> more = {};
    };
    const Case cases[] = {
        {"Q>W2<xxxxxxx2xxx1201", "band/mode code \"Q\" is not A to P",
         {"header: the 20m CW counter says 2, the log holds 1"}},
        {"H>W2xxxxxxxx2xxx1201", "call field \">W2xxxxxxxx\" is not >CALL< filled with x"},
        {"H><xxxxxxxxx2xxx1201", "call field \"><xxxxxxxxx\" is not >CALL< filled with x"},
        {"H>w2<xxxxxxx2xxx1201", "call field \">w2<xxxxxxx\" is not >CALL< filled with x"},
        {"H>W2<xxxxxW22xxx1201", "call field \">W2<xxxxxW2\" is not >CALL< filled with x"},
        {"H>W2<xxxxxxxx2xx1201", "number field \"x2xx\" is not digits filled with x"},
        {"H>W2<xxxxxxx2x3x1201", "number field \"2x3x\" is not digits filled with x"},
        {"H>W2<xxxxxxx5xxx1201", "number field reads 5, not 2"},
        {"H>W2<xxxxxxx2xxx2400", "time \"2400\" is not a time of day"},
        {"H>W2<xxxxxxx2xxx1260", "time \"1260\" is not a time of day"},
        {"H>W2<xxxxxxx2xxx12:1", "time \"12:1\" is not a time of day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        ASSERT_EQ(c.record.size(), QSO_RECORD_LENGTH);
        std::vector<std::string> expected{"QSO 2: record not well formed: " + c.finding + ": " + c.record};
        expected.insert(expected.end(), c.more.begin(), c.more.end());
        EXPECT_EQ(reportOf(edited(two, 2, c.record)), expected);
    }
}

TEST(LogCheck, TheClockGoingBackMoreThanAnHour) {
    struct Case {
        std::vector<std::string> times;
        std::vector<std::string> report;
    };
    const Case cases[] = {
        {{"1400", "1300"}, {}},  // an hour back: a QSO written down late
        {{"1400", "1259"}, {"QSO 2: time 12:59 is 1 h 1 min before QSO 1 (14:00)"}},
        {{"0905", "0800", "0930"}, {"QSO 2: time 08:00 is 1 h 5 min before QSO 1 (09:05)"}},
        {{"1400", "0300"}, {"QSO 2: time 03:00 is 11 h before QSO 1 (14:00)"}},
        {{"2350", "0010"}, {}},  // midnight
        {{"1400", "0159"}, {}},  // more than half a day back: a step forward across midnight
        {{"0030", "2300"}, {"QSO 2: time 23:00 is 1 h 30 min before QSO 1 (00:30)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times.front() + " " + c.times.back());
        EXPECT_EQ(reportOf(wellFormedLogAt(c.times)), c.report);
    }
}

// A malformed record is reported once and left out of the other checks; the time
// comparison goes on from the last readable record.
TEST(LogCheck, AMalformedRecordIsSkippedByTheOtherChecks) {
    QsoLog log = edited(wellFormedLogAt({"1400", "1401", "1402"}), 2, "H>W1<xxxxxxx2xxx99xx");
    EXPECT_EQ(reportOf(log), std::vector<std::string>{
                                 "QSO 2: record not well formed: time \"99xx\" is not a time of day: H>W1<xxxxxxx2xxx99xx"});
}

TEST(LogCheck, DupesAreOnTheSameBandAndModeOnly) {
    QsoLog log = logAt({});
    addQso(log, 'E', "W1AW", "1400");
    addQso(log, 'F', "W1AW", "1401");
    addQso(log, 'G', "W1AW", "1402");
    addQso(log, 'E', "W1AWX", "1403");
    addQso(log, 'F', "W1AW", "1404");
    addQso(log, 'F', "W1AW", "1405");
    EXPECT_EQ(reportOf(log), (std::vector<std::string>{"QSO 5: W1AW: dupe of QSO 2 on 40m CW",
                                                       "QSO 6: W1AW: dupe of QSO 2 on 40m CW"}));
}

// The QSO numbered 10000 is stored as 0000 and is well formed; every counter is compared.
TEST(LogCheck, TheTenThousandthQsoAndTheCounters) {
    QsoLog log = logAt({});
    for (int i = 1; i <= 10000; ++i) addQso(log, i % 2 ? 'A' : 'P', callNumbered(i), "1200");
    EXPECT_EQ(recordNumber(log.logText, log.logText.size() - 19), 0);
    EXPECT_EQ(reportOf(log), std::vector<std::string>{});

    log.bandModeCounts[0] = 4999;
    log.bandModeCounts[1] = 1;
    EXPECT_EQ(reportOf(log), (std::vector<std::string>{"header: the 160m SSB counter says 4999, the log holds 5000",
                                                       "header: the 160m CW counter says 1, the log holds 0"}));
}

}  // namespace
}  // namespace qx0z::test
