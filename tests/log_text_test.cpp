// The log text: record layout, the append margin, counters, labels, the call search and
// readers that stay inside any text.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "log/log_text.h"
#include "platform/options.h"

namespace qx0z {
namespace {

// Exercises the log as one growing string: a 200-character header, then 20-character records,
// addressed by positions counted from 1. Tests build a log with emptyLog, add records through
// logQso or appendQsoRecord and read them back with the record readers and findCall. An append
// takes the code and running total from the QsoLog; countQso then updates the counters and total.
// Other tests hand odd texts straight to the readers. The figure here is free space so large that
// the margin check does not refuse these short logs.
constexpr std::uint64_t plenty = 1'000'000;

QsoLog emptyLog() {
    QsoLog log;
    log.logText = makeEmptyLogText();
    return log;
}

// Appends and counts as the LOG screen does.
void logQso(QsoLog& log, char code, std::string_view call, std::string_view time = "12:00:00") {
    // The code is set before both calls: the append writes it into the record and countQso picks
    // the counter by it. Counting must come last, because the record is numbered qsoTotal + 1.
    log.currentBandMode = code;
    // A failed ASSERT leaves only this helper, so the calling test carries on with an uncounted
    // QSO.
    ASSERT_TRUE(appendQsoRecord(log, call, time, plenty));
    countQso(log);
}

TEST(LogText, EmptyLogIsTheHeaderAloneWithItsSignature) {
    LogText text = makeEmptyLogText();
    ASSERT_EQ(text.size(), LOG_HEADER_LENGTH);
    EXPECT_EQ(text, std::string(196, 'x') + "qx0z");
    EXPECT_EQ(recordCount(text), 0u);
}

// After the "<", "x" fills up to twelve characters; then come the number, left-aligned in four,
// and the time in four. "H>WA9XYZ<" has nine characters, so three fills precede "1xxx". Seconds
// are dropped, not rounded: 09:05:59 gives 0905.
TEST(LogText, AppendedRecordsHaveTheFixedLayout) {
    struct Case {
        char code;
        std::string call;
        int qsoTotal;
        std::string time;
        std::string record;
    };
    const Case cases[] = {
        {'H', "WA9XYZ", 0, "14:07:33", "H>WA9XYZ<xxx1xxx1407"},
        {'E', "WB9ABC/KH", 41, "09:05:59", "E>WB9ABC/KH<42xx0905"},  // nine characters: no fill
        {'A', "K1A", 1233, "23:59:00", "A>K1A<xxxxxx12342359"},
        {'P', "W1AW", 9999, "00:00:00", "P>W1AW<xxxxx00000000"},     // number 10000 keeps 0000
        {'B', "KA9ABCDEFG", 6, "12:30:00", "B>KA9ABCDEF<7xxx1230"},  // cut to nine characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        QsoLog log = emptyLog();
        log.currentBandMode = c.code;
        log.qsoTotal = c.qsoTotal;
        ASSERT_TRUE(appendQsoRecord(log, c.call, c.time, plenty));
        ASSERT_EQ(log.logText.size(), LOG_HEADER_LENGTH + QSO_RECORD_LENGTH);
        EXPECT_EQ(log.logText.substr(LOG_HEADER_LENGTH), c.record);
        EXPECT_EQ(recordCount(log.logText), 1u);
    }
}

TEST(LogText, RecordFieldsReadBack) {
    QsoLog log = emptyLog();
    log.qsoTotal = 9999;
    logQso(log, 'P', "W1AW", "09:05:00");
    // countQso has just recomputed the total from the counters as 1, so it is set again to get
    // number 42.
    log.qsoTotal = 41;
    logQso(log, 'H', "WB9ABC/KH", "14:07:00");
    struct Case {
        std::size_t p;
        char code;
        std::string call;
        int number;
        std::string hour, minute;
    };
    const Case cases[] = {{201, 'P', "W1AW", 0, "09", "05"}, {221, 'H', "WB9ABC/KH", 42, "14", "07"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(recordCode(log.logText, c.p), c.code);
        EXPECT_EQ(recordCall(log.logText, c.p), c.call);
        EXPECT_EQ(recordNumber(log.logText, c.p), c.number);
        EXPECT_EQ(recordHour(log.logText, c.p), c.hour);
        EXPECT_EQ(recordMinute(log.logText, c.p), c.minute);
    }
}

TEST(LogText, AppendNeedsTheLengthPlusTheMarginFree) {
    QsoLog log = emptyLog();
    logQso(log, 'E', "W1AW");
    const LogText before = log.logText;
    // The free space must hold the whole text once more plus the margin: with one record, 220 +
    // APPEND_MARGIN. One less is refused and leaves the log untouched.
    const std::uint64_t exact = before.size() + APPEND_MARGIN;

    EXPECT_FALSE(appendQsoRecord(log, "K9XYZ", "12:00:00", exact - 1));
    EXPECT_EQ(log.logText, before);
    EXPECT_EQ(log.qsoTotal, 1);

    EXPECT_TRUE(appendQsoRecord(log, "K9XYZ", "12:00:00", exact));
    EXPECT_EQ(log.logText.size(), before.size() + QSO_RECORD_LENGTH);
}

// The default budget stops logging at QSO 9,999, before the 4-digit number and
// counter fields would wrap.
TEST(LogText, DefaultBudgetEndsTheLogAtQso9999) {
    QsoLog log = emptyLog();
    // Only the length matters, so fill replaces real records: 200 + 9998 * 20 = 200,160
    // characters.
    log.logText += std::string(9998 * QSO_RECORD_LENGTH, 'x');
    log.qsoTotal = 9998;
    // An append lengthens the text by 20 and shrinks the free space by 20, so the check tightens
    // by 40 per record. That lets one record pass and the next fail.
    auto freeSpace = [&] { return defaultTextStorage - log.logText.size(); };
    ASSERT_TRUE(appendQsoRecord(log, "W1AW", "12:00:00", freeSpace()));
    EXPECT_EQ(recordNumber(log.logText, log.logText.size() - 19), 9999);
    log.qsoTotal = 9999;
    EXPECT_FALSE(appendQsoRecord(log, "K9XYZ", "12:00:00", freeSpace()));
}

TEST(LogText, CountersAndTotal) {
    QsoLog log = emptyLog();
    logQso(log, 'E', "W1AW");
    logQso(log, 'E', "K9XYZ");
    logQso(log, 'P', "N0AB");
    EXPECT_EQ(log.bandModeCounts[bandModeIndex('E')], 2);
    EXPECT_EQ(log.bandModeCounts[bandModeIndex('P')], 1);
    EXPECT_EQ(log.qsoTotal, 3);
    // QSO numbers follow the total.
    EXPECT_EQ(recordNumber(log.logText, 241), 3);

    // A code outside A..P counts nowhere, but the total is still recomputed.
    log.bandModeCounts[0] = 10;
    log.currentBandMode = 'Q';
    // The total is the sum of the counters, 10 + 2 + 1 = 13, not the old total plus one.
    countQso(log);
    EXPECT_EQ(log.qsoTotal, 13);
    int sum = 0;
    for (int c : log.bandModeCounts) sum += c;
    EXPECT_EQ(sum, 13);
}

TEST(LogText, BandModeLabelsAndTheCellsOfTheCodes) {
    const std::vector<std::string> bands = {"160", "80 ", "40 ", "20 ", "17 ", "15 ", "12 ", "10 "};
    const int columns[] = {7, 11, 15, 19, 23, 27, 31, 35};
    BandModeLabels labels;
    // k / 2 picks the band and k % 2 the mode: 'H' is k = 7, so "20 " and "CW " at row 10, column
    // 19.
    for (int k = 0; k < bandModeCount; ++k) {
        char code = static_cast<char>('A' + k);
        SCOPED_TRACE(code);
        labels.lookup(code);
        EXPECT_EQ(labels.band, bands[k / 2]);
        EXPECT_EQ(labels.mode, k % 2 == 0 ? "SSB" : "CW ");
        ScreenPos pos = bandModePosition(k);
        EXPECT_EQ(pos, (ScreenPos{k % 2 == 0 ? 8 : 10, columns[k / 2]}));
        EXPECT_EQ(bandModeIndexAt(pos), k);
    }
    // Anything else keeps the labels of the previous lookup.
    labels.lookup('H');
    for (char odd : {'Q', 'x', '\0', 'a'}) {
        labels.lookup(odd);
        EXPECT_EQ(labels.band, "20 ");
        EXPECT_EQ(labels.mode, "CW ");
        EXPECT_EQ(bandModeIndex(odd), -1);
    }
    // These lie between the rows, between two columns, one step past the last column and one step
    // before the first.
    for (ScreenPos outside : {ScreenPos{9, 7}, ScreenPos{8, 9}, ScreenPos{10, 39}, ScreenPos{8, 3}})
        EXPECT_EQ(bandModeIndexAt(outside), -1);
}

TEST(LogText, SearchFindsTheWholeCallOnly) {
    QsoLog log = emptyLog();
    logQso(log, 'E', "W1AW");
    logQso(log, 'H', "K9XYZ");
    logQso(log, 'A', "W1AWA");
    logQso(log, 'H', "W1AW");
    const LogText& text = log.logText;

    std::vector<std::size_t> hits;
    // 0 can mean "not found" because positions start at 1. Resuming at q + 1 steps past the ">"
    // just found; resuming at q would return the same hit forever. The record of W1AWA is passed
    // over because no "<" follows "W1AW" there.
    for (std::size_t q = findCall(text, "W1AW", firstRecord); q != 0; q = findCall(text, "W1AW", q + 1))
        hits.push_back(q);
    EXPECT_EQ(hits, (std::vector<std::size_t>{202, 262}));
    EXPECT_EQ(charAt(text, hits[1] - 1), 'H');  // the code stands just before the ">"

    EXPECT_EQ(findCall(text, "K9XY", firstRecord), 0u);     // the beginning of a logged call
    EXPECT_EQ(findCall(text, "K9XYZA", firstRecord), 0u);   // a logged call extended
    EXPECT_EQ(findCall(text, "K9XYZ", firstRecord), 222u);
    EXPECT_EQ(findCall(text, "K9XYZ", text.size() + 5), 0u);
}

TEST(LogText, SearchStartsBehindTheHeader) {
    LogText text = makeEmptyLogText();
    // Seven characters replace seven, so the header keeps its length and the planted call would
    // match if the search began inside it.
    text.replace(50, 7, ">W1AW<x");
    EXPECT_EQ(findCall(text, "W1AW", firstRecord), 0u);
}

// Texts from a file can hold anything: every reader stays inside the text and reads
// wrong content the documented way.
TEST(LogText, ReadersStayInsideOddTexts) {
    struct Case {
        std::string name;
        std::string records;  // after the header
        std::string call;
        int number;
        std::string hour, minute;
        std::size_t count;
    };
    // Traced for "E>K1AB<xxxxx12": it ends at position 214, so the number field at 213 still gives
    // 12, while the hour at 217 gives nothing. Only whole records count: 24 characters make one.
    const Case cases[] = {
        {"short record", "E>K1AB", "", 0, "", "", 0},
        {"cut in the number", "E>K1AB<xxxxx12", "K1AB", 12, "", "", 0},
        {"cut in the time", "E>K1AB<xxxxx12xx1", "K1AB", 12, "1", "", 0},
        {"no <", "E>ABCDEFGHIJ1xxx1200", "", 1, "12", "00", 1},
        {"< first", "E><xxxxxxxxx1xxx1200", "", 1, "12", "00", 1},
        {"no digits", "E>K1AB<xxxxxxxxxnoon", "K1AB", 0, "no", "on", 1},
        {"record and a half", "E>K1AB<xxxxx7xxx1200E>K9", "K1AB", 7, "12", "00", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogText text = makeEmptyLogText() + c.records;
        EXPECT_EQ(recordCall(text, 201), c.call);
        EXPECT_EQ(recordNumber(text, 201), c.number);
        EXPECT_EQ(recordHour(text, 201), c.hour);
        EXPECT_EQ(recordMinute(text, 201), c.minute);
        EXPECT_EQ(recordCount(text), c.count);
        // Positions past the end read as nothing.
        EXPECT_EQ(recordCode(text, text.size() + 1), '\0');
        EXPECT_EQ(recordCall(text, text.size() + 40), "");
        EXPECT_EQ(recordNumber(text, text.size() + 40), 0);
    }
    // A text shorter than the header must count as 0; an unsigned 5 - 200 would wrap to a huge
    // number.
    EXPECT_EQ(recordCount("short"), 0u);
    EXPECT_EQ(charAt("abc", 0), '\0');
    EXPECT_EQ(slice("abc", 0, 2), "");
    EXPECT_EQ(findCall("", "W1AW", 0), 0u);
}

// Stopping at the first non-digit is what drops the "x" fill behind a number. A value too big for
// int is held at the maximum.
TEST(LogText, LeadingNumberReadsDigitsUpToTheFirstOther) {
    EXPECT_EQ(leadingNumber("42xx"), 42);
    EXPECT_EQ(leadingNumber("1234"), 1234);
    EXPECT_EQ(leadingNumber("x123"), 0);
    EXPECT_EQ(leadingNumber(""), 0);
    EXPECT_EQ(leadingNumber("99999999999999999999"), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace qx0z
