// The arithmetic behind QSO RATES, DELETE QSO and LOG CAPACITY, without a screen.
#include <gtest/gtest.h>

#include <cmath>

#include "log/log_capacity.h"
#include "log/qso_rates.h"
#include "log/remove_record.h"
#include "log_builder.h"

namespace qx0z {
// How gtest shows a field when a comparison fails.
void PrintTo(const FieldText& f, std::ostream* out) { *out << "column " << f.column << " \"" << f.text << "\""; }
}  // namespace qx0z

namespace qx0z::test {
namespace {

TEST(SingleText, SevenSignificantDigitsWithoutLeadingZero) {
    struct Case {
        float value;
        std::string text;
    };
    const Case cases[] = {
        {0.5f, ".5"},
        {2.0f, "2"},
        {2.001f, "2.001"},                   // 2.00099993 as stored
        {0.3f, ".3"},                        // 0.300000012 as stored
        {std::nextafter(0.3f, 0.0f), ".3"},  // 0.299999982: seven digits round it back
        {20.0034294f, "20.00343"},
        {1234567.0f, "1234567"},
        {999.99997f, "1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(singleText(c.value), c.text);
    }
}

// The figure has the four columns 25 to 28 between the bracket and /hr. Three characters start at
// 26 and four at 25, so both end at 28.
TEST(RateField, DisplayFormsCutDigits) {
    struct Case {
        float rate;
        FieldText field;
    };
    // The padding matters because singleText gives a whole rate no decimals: 2 would leave nothing
    // to cut 2.0 from, while 2.001 does.
    const Case cases[] = {
        {0.05f, {26, "0.1"}},    // raised to 0.1
        {0.3f, {26, "0.3"}},     // ".3" with a zero in front
        {0.999f, {26, "0.9"}},   // cut, not rounded
        {2.0f, {26, "2.0"}},     // "2" is padded to 2.001
        {7.25f, {26, "7.2"}},    // cut
        {9.99f, {26, "9.9"}},    // still below 10
        {12.0f, {25, "12.0"}},   // "12" is padded to 12.001
        {45.5f, {25, "45.5"}},   // four characters from the "("
        {99.97f, {25, "99.9"}},  // cut
        {100.0f, {26, "100"}},   // whole QSOs only
        {456.78f, {26, "456"}},  // cut
        {1000.0f, {26, "1K+"}},  // no room for more
        {-3.0f, {26, "0.1"}},    // times that run backwards still give a figure
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(rateField(c.rate), c.field);
    }
}

// Minutes are reckoned as hundredths. A borrowed hour brings 100 of them instead of 60, hence the
// 0.4 taken off again, and 1.666 turns the rest into hours. Past midnight the caller adds 24 to
// the hour.
TEST(ElapsedHours, MinuteBorrowAndTheConstant) {
    // 2330 to 0115 next day: 1 + (0.85 - 0.4) x 1.666.
    EXPECT_FLOAT_EQ(elapsedHours("2330", "2515"), 1.7497f);
    // The hour is used up by the borrow: 1 + 0.10 - 0.50 - 0.4 = 0.2, times 1.666.
    EXPECT_FLOAT_EQ(elapsedHours("1450", "1510"), 0.3332f);
    EXPECT_FLOAT_EQ(elapsedHours("1400", "1530"), 1.0f + 0.3f * 1.666f);  // no borrow
    EXPECT_NEAR(elapsedHours("1459", "1500"), 0.01666f, 1e-6f);           // 0.41 - 0.4 in single precision
    EXPECT_EQ(elapsedHours("1407", "1407"), 0.0f);
    // A time that runs backwards counts as no time at all, not as a negative span.
    EXPECT_EQ(elapsedHours("1407", "1406"), 0.0f);
}

// The rate is the total divided by the hours from the first QSO to the latest, where a time
// earlier than the first belongs to the next day. No elapsed time gives the question mark, and an
// empty log gives no text.
TEST(OverallRateField, CasesOverWholeLogs) {
    struct Case {
        const char* name;
        std::vector<std::string> times;
        int total;  // -1: the log's own total
        FieldText field;
    };
    // In the worked example 2 + 32 + 1 QSOs over 1.7497 hours make 20.003. With 1090 and 1130 the
    // borrow leaves 1 + 0.30 - 0.90 - 0.4 = 0, so a whole hour apart still counts as no time.
    const Case cases[] = {
        {"empty log", {}, -1, {0, ""}},
        {"one QSO", {"1407"}, -1, {26, " ? "}},
        {"same minute", {"1407", "1407"}, -1, {26, " ? "}},
        {"worked example: 2330 to 0115, 35 QSOs",
         joined(joined({"2330", "2345"}, repeated("0030", 32)), {"0115"}),
         -1,
         {25, "20.0"}},
        {"14:50 to 15:10, 10 QSOs", joined(repeated("1450", 9), {"1510"}), -1, {25, "30.0"}},
        {"3 QSOs over 10 hours", {"0800", "1200", "1800"}, -1, {26, "0.3"}},
        {"0000 and 2300", {"0000", "2300"}, -1, {26, "0.1"}},
        {"latest is not the last record", {"1000", "1200", "1100"}, -1, {26, "1.5"}},
        {"one minute at the turn of the hour", {"1459", "1500"}, 2, {26, "120"}},
        {"2 in an hour", {"1400", "1500"}, -1, {26, "2.0"}},
        {"a thousand in an hour", {"1400", "1500"}, 1000, {26, "1K+"}},
        {"minutes that cancel the hour", {"1090", "1130"}, -1, {26, " ? "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QsoLog log = logAt(c.times);
        // A total given in the table takes the place of the log's own, so that two records can
        // stand for a thousand QSOs.
        EXPECT_EQ(overallRateField(log.logText, c.total < 0 ? log.qsoTotal : c.total), c.field);
    }
}

// The fragment at the end is passed over, so the rate is still 2 QSOs in one hour.
TEST(OverallRateField, ShortOrOddTextsStayInside) {
    QsoLog log = logAt({"1400", "1500"});
    LogText odd = log.logText + "G>K1";  // a torn third record
    EXPECT_EQ(overallRateField(odd, 2), (FieldText{26, "2.0"}));
    // 239 characters cut the second record one short, and one whole record gives no span to divide
    // by.
    EXPECT_EQ(overallRateField(log.logText.substr(0, 239), 2), (FieldText{26, " ? "}));
    EXPECT_EQ(overallRateField("short", 2), FieldText{});
}

// Slot 1 is the hour of the first record and each further slot the next clock hour, past midnight
// if need be. Filling stops once the counts reach the total, so later slots stay unfilled and are
// not zeros.
TEST(HourSlots, CountsPerClockHour) {
    struct Case {
        const char* name;
        std::vector<std::string> times;
        int total;  // -1: the log's own total
        int firstHour;
        std::vector<int> counts;  // slots 1.. that have a count
    };
    // With a total the records cannot reach, the count goes round the whole clock: one QSO, then
    // 23 zeros.
    std::vector<int> oneThenQuiet(hourSlotCount, 0);
    oneThenQuiet[0] = 1;
    const Case cases[] = {
        {"empty log", {}, -1, 0, {}},
        {"one QSO", {"1407"}, -1, 14, {1}},
        {"second day counts with the first",
         {"1800", "1830", "0200", "1900", "0215"},
         -1,
         18,
         {2, 1, 0, 0, 0, 0, 0, 0, 2}},
        {"stops at the total", {"1400", "1410", "1500", "1600"}, 3, 14, {2, 1}},
        {"a total of 0 still counts the first slot", {"1400"}, 0, 14, {1}},
        {"over midnight", {"2300", "0000", "0100"}, -1, 23, {1, 1, 1}},
        {"records missing from the total run all 24 slots", {"2300"}, 5, 23, oneThenQuiet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QsoLog log = logAt(c.times);
        HourSlots slots = countHourSlots(log.logText, c.total < 0 ? log.qsoTotal : c.total);
        EXPECT_EQ(slots.firstHour, c.firstHour);
        // Only the filled slots are compared; for the second-day case these are nine, from 18:00
        // to 02:00.
        EXPECT_EQ(std::vector<int>(slots.counts.begin(), slots.counts.begin() + slots.filled), c.counts);
    }
}

// The hour field holds x9, which has no next hour, so each slot finds the same two records. 24
// slots of 2 make 48, short of the 100 asked for, and so the end of the slots is what stops the
// count.
TEST(HourSlots, AnHourThatIsNoClockHourStaysTheSame) {
    LogText text = makeEmptyLogText() + "H>W1<xxxxxxx1xxxx9x5" + "H>W2<xxxxxxx2xxxx9x5";
    HourSlots slots = countHourSlots(text, 100);
    EXPECT_EQ(slots.filled, hourSlotCount);
    for (int count : slots.counts) EXPECT_EQ(count, 2);
}

// Calls, codes and times of a log, record by record, with the number fields.
struct Row {
    char code;
    std::string call;
    int number;
    std::string time;
    friend bool operator==(const Row&, const Row&) = default;
};
// Lets gtest print a row in words when two lists differ.
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.code << " " << r.call << " " << r.number << " " << r.time;
}
std::vector<Row> rows(const LogText& text) {
    std::vector<Row> out;
    // Positions are 1-based, so a record at p ends at p + 19. With five records the last p is 281,
    // which ends exactly at character 300; a shorter tail is left out.
    for (std::size_t p = firstRecord; p + QSO_RECORD_LENGTH - 1 <= text.size(); p += QSO_RECORD_LENGTH)
        out.push_back({recordCode(text, p), recordCall(text, p), recordNumber(text, p),
                       recordHour(text, p) + recordMinute(text, p)});
    return out;
}

// The number field is rewritten for the records that move up, so numbers stay without a gap.
// Removing the third makes the old fourth number 3, while those in front keep theirs.
TEST(RemoveQsoRecord, LaterRecordsMoveUpAndTakeTheNumbersOfTheirPlaces) {
    struct Case {
        const char* name;
        int removed;  // 1-based record
        std::vector<Row> after;
    };
    const Case cases[] = {
        {"third of five",
         3,
         {{'A', "K1A", 1, "1001"}, {'B', "K2BB", 2, "1002"}, {'O', "KA4DDDDDD", 3, "1004"}, {'P', "W5E", 4, "1005"}}},
        {"newest",
         5,
         {{'A', "K1A", 1, "1001"}, {'B', "K2BB", 2, "1002"}, {'H', "K3CCC", 3, "1003"}, {'O', "KA4DDDDDD", 4, "1004"}}},
        {"oldest",
         1,
         {{'B', "K2BB", 1, "1002"}, {'H', "K3CCC", 2, "1003"}, {'O', "KA4DDDDDD", 3, "1004"}, {'P', "W5E", 4, "1005"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QsoLog log = fiveQsos();
        LogText before = log.logText;
        ASSERT_TRUE(removeQsoRecord(log.logText, firstRecord + QSO_RECORD_LENGTH * (c.removed - 1)));
        EXPECT_EQ(log.logText.size(), before.size() - QSO_RECORD_LENGTH);
        // The header text keeps its old counters; bringing the counts in the log up to date is
        // left to uncountQso.
        EXPECT_EQ(log.logText.substr(0, LOG_HEADER_LENGTH), before.substr(0, LOG_HEADER_LENGTH));
        EXPECT_EQ(rows(log.logText), c.after);
    }
}

TEST(RemoveQsoRecord, TheNextQsoTakesTheFreedNumber) {
    QsoLog log = fiveQsos();
    // The code must be read before the removal, since afterwards the next record, KA4DDDDDD,
    // stands at 241.
    char code = recordCode(log.logText, 241);
    removeQsoRecord(log.logText, 241);
    uncountQso(log, code);
    EXPECT_EQ(log.qsoTotal, 4);
    addQso(log, 'E', "N6F", "1100");
    // The text is back at 300 characters, so its last record starts at 300 - 19 = 281.
    EXPECT_EQ(recordNumber(log.logText, log.logText.size() - 19), 5);
}

TEST(RemoveQsoRecord, OnlyQsoLeavesTheHeader) {
    QsoLog log = logAt({"1200"});
    ASSERT_TRUE(removeQsoRecord(log.logText, firstRecord));
    EXPECT_EQ(log.logText, makeEmptyLogText());
}

// A position is refused in front of the first record, and where 20 characters no longer fit: 282
// would need character 301. A refusal must leave the text as it was.
TEST(RemoveQsoRecord, RefusesPositionsWithoutAWholeRecord) {
    QsoLog log = fiveQsos();
    const LogText before = log.logText;
    for (std::size_t p : {std::size_t{0}, std::size_t{1}, std::size_t{200}, before.size() - 18, before.size() + 1}) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(removeQsoRecord(log.logText, p));
        EXPECT_EQ(log.logText, before);
    }
}

// The fragment moves up with the rest: 304 characters become 284, and the second record now stands
// first.
TEST(RemoveQsoRecord, TextOfNoWholeNumberOfRecordsShrinksByOneRecord) {
    QsoLog log = fiveQsos();
    log.logText += "G>K7";
    std::size_t length = log.logText.size();
    EXPECT_TRUE(removeQsoRecord(log.logText, 201));
    EXPECT_EQ(log.logText.size(), length - QSO_RECORD_LENGTH);
    EXPECT_EQ(recordCall(log.logText, 201), "K2BB");
}

// A code outside A to P touches no counter. The total is the sum of the counters afterwards,
// whatever it said before: C from 3 to 2, with the 10 elsewhere, gives 12 in place of 999.
TEST(UncountQso, NeverBelowZeroAndTotalRecomputed) {
    struct Case {
        char code;
        int countBefore;
        int countAfter;
    };
    const Case cases[] = {{'C', 3, 2}, {'C', 1, 0}, {'C', 0, 0}, {'Z', 3, 3}, {'\0', 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.code) + std::to_string(c.countBefore));
        QsoLog log;
        log.bandModeCounts[2] = c.countBefore;
        log.bandModeCounts[7] = 10;
        log.qsoTotal = 999;  // stale on purpose
        uncountQso(log, c.code);
        EXPECT_EQ(log.bandModeCounts[2], c.countAfter);
        EXPECT_EQ(log.qsoTotal, c.countAfter + 10);
    }
}

// The log of 2200 characters is the header and 100 records of 20; 40000 less 2200 leaves the 37800
// free. The share comes in tenths of a percent, so 893 is shown as 89.3.
TEST(LogCapacity, WorkedExample) {
    std::int64_t capacity = estimatedQsoCapacity(40000);
    EXPECT_EQ(capacity, 963);
    EXPECT_EQ(remainingShareTenths(capacity, 37800, 2200), 893);
    EXPECT_EQ(availableMemoryField(40000), (FieldText{23, "40000"}));
    EXPECT_EQ(remainingShareField(893), (FieldText{29, "89.3"}));
    EXPECT_EQ(qsoCapacityField(963), (FieldText{31, "963"}));
}

// These figures fit (startupFree - 1480) / 40, cut to a whole number: 38520 / 40 = 963, and 1519
// gives 39 / 40 = 0. The estimate may be negative, but the screen then shows 0. The text ends in
// column 33.
TEST(LogCapacity, EstimatedCapacity) {
    struct Case {
        std::uint32_t startupFree;
        std::int64_t capacity;
        FieldText field;
    };
    const Case cases[] = {
        {40000, 963, {31, "963"}}, {1560, 2, {33, "2"}},   {1520, 1, {33, "1"}},
        {1519, 0, {33, "0"}},      {1400, -2, {33, "0"}},  {0, -37, {33, "0"}},
        {5480, 100, {31, "100"}},  {5440, 99, {32, "99"}}, {41480, 1000, {30, "1000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startupFree);
        EXPECT_EQ(estimatedQsoCapacity(c.startupFree), c.capacity);
        EXPECT_EQ(qsoCapacityField(c.capacity), c.field);
    }
}

// The text ends in column 32 and has no zero before the point below 1. Negative shares show as .0,
// and 999 tenths or more as 100.0, so 99.9 is not seen.
TEST(LogCapacity, RemainingShareForms) {
    struct Case {
        std::int64_t tenths;
        FieldText field;
    };
    const Case cases[] = {
        {-40, {31, ".0"}},   {0, {31, ".0"}},      {1, {31, ".1"}},       {9, {31, ".9"}},
        {10, {30, "1.0"}},   {99, {30, "9.9"}},    {100, {29, "10.0"}},   {893, {29, "89.3"}},
        {998, {29, "99.8"}}, {999, {28, "100.0"}}, {1000, {28, "100.0"}}, {4000, {28, "100.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tenths);
        EXPECT_EQ(remainingShareField(c.tenths), c.field);
    }
}

// The capacity is the divisor, so zero or less gives a share of 0 at once. The share itself may be
// below 0 or above 1000; remainingShareField brings it into range.
TEST(LogCapacity, ShareWithoutCapacityOrFreeStorage) {
    EXPECT_EQ(remainingShareTenths(0, 40000, 200), 0);  // nothing to divide by
    EXPECT_EQ(remainingShareTenths(-5, 40000, 200), 0);
    EXPECT_LT(remainingShareTenths(963, 2000, 2200), 0);    // less free than the log + margin
    EXPECT_GE(remainingShareTenths(958, 39800, 200), 999);  // the empty log at start-up
}

// Up to five digits the figure ends in column 27. A sixth digit has no further column on the left,
// so the text stays at 23 and runs to 28.
TEST(LogCapacity, AvailableMemoryColumns) {
    struct Case {
        std::uint32_t bytes;
        int column;
    };
    const Case cases[] = {{123456, 23}, {10000, 23}, {9999, 24}, {1000, 24}, {999, 25}, {99, 26}, {9, 27}, {0, 27}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(availableMemoryField(c.bytes), (FieldText{c.column, std::to_string(c.bytes)}));
    }
}

}  // namespace
}  // namespace qx0z::test
