// The log header's build and parse, and the bytes of a log file.
#include "log/log_header.h"

#include <gtest/gtest.h>

#include "log/log_file.h"
#include "platform/cp437.h"

namespace qx0z {
namespace {

std::string xs(std::size_t n) { return std::string(n, 'x'); }

// A header line with `text` written from 1-based `pos` over the empty log.
std::string headerWith(std::size_t pos, std::string_view text) {
    // The result has the length of the empty log only while `text` ends inside it; a `pos` of 1
    // means offset 0.
    std::string line = makeEmptyLogText();
    line.replace(pos - 1, text.size(), text);
    return line;
}

// With every count, claim and total at zero the number fields stay fill, so only zone, category
// and power class show: 13 + 10 + 173 + 4 = 200 characters. CR, LF and the end mark 26 make it 203
// bytes.
TEST(LogHeader, SavingRightAfterStartUpGivesThe203ByteFile) {
    LogText text = makeEmptyLogText();
    buildLogHeader(text, StationParameters{}, BandModeCounts{});
    std::string expected = xs(13) + "CDTB5W-BAT" + xs(173) + "qx0z";
    EXPECT_EQ(text, expected);
    std::string bytes = logFileBytes(text);
    EXPECT_EQ(bytes.size(), 203u);
    EXPECT_EQ(bytes, expected + "\r\n\x1a");
}

// Call 1 to 9, year 10 to 13, zone 14 to 16, category 17, power class 18 to 23, bonusTotal 24 to
// 27, then ten claims of three characters and, from 101, sixteen counters of four.
TEST(LogHeader, ParametersClaimsAndCountsTakeTheirFields) {
    StationParameters params;
    params.ownCall = "N0CALL";
    params.contestYear = "1993";
    params.bonusClaims[emergencyPower] = 100;
    params.bonusTotal = 100;
    BandModeCounts counts{};
    counts[bandModeIndex('E')] = 12;
    LogText text = makeEmptyLogText();
    buildLogHeader(text, params, counts);
    // The 100x is bonusTotal padded to four places; the 100 behind it is the first claim, which
    // fills its three places.
    EXPECT_EQ(text.substr(0, 30), "N0CALLxxx1993CDTB5W-BAT100x100");
    // Code E has index 4, so its counter stands at offset 100 + 4 x 4 = 116.
    EXPECT_EQ(text.substr(116, 4), "12xx");
    // Every other number field holds only fill.
    EXPECT_EQ(text.substr(30, 27), xs(27));
    // The fifteen other counters, 16 characters before E's and 44 behind it: a zero is written as
    // fill, not as a digit.
    EXPECT_EQ(text.substr(100, 16) + text.substr(120, 44), xs(60));

    // The 5 is the multiplier in force before the load, which matters only for a power class the
    // parser does not know.
    auto parsed = parseLogHeader(text, 5);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->stationParameters.ownCall, "N0CALL");
    EXPECT_EQ(parsed->stationParameters.contestYear, "1993");
    EXPECT_EQ(parsed->stationParameters.bonusClaims, params.bonusClaims);
    EXPECT_EQ(parsed->stationParameters.bonusTotal, 100);
    EXPECT_EQ(parsed->bandModeCounts, counts);
}

// The # marks would show any write outside the fields: offsets 57 to 99 lie between claims and
// counters, and from 164 on come the unused tail, the signature and the records.
TEST(LogHeader, BuildLeavesUnusedFieldsSignatureAndRecordsAlone) {
    LogText text = std::string(LOG_HEADER_LENGTH - 4, '#') + "qx0z" + "E>K9XYZ<xxx1xxx1407";
    LogText before = text;
    buildLogHeader(text, StationParameters{}, BandModeCounts{});
    EXPECT_EQ(text.substr(57, 43), before.substr(57, 43));
    EXPECT_EQ(text.substr(164), before.substr(164));
}

// The odd shapes are here on purpose: a call with a slash, claims of 0 and 70, and counters from
// one that is pure fill to one of four digits.
TEST(LogHeader, EveryFieldSurvivesTheRoundTrip) {
    StationParameters params;
    params.ownCall = "W1AW/7";
    params.contestYear = "2024";
    params.timeZone = "PDT";
    params.category = "A";
    params.powerClass = std::string("··150W"_cp);
    params.bonusClaims = {100, 100, 0, 100, 100, 100, 70, 0, 100, 100};
    params.bonusTotal = 770;
    BandModeCounts counts;
    for (int k = 0; k < bandModeCount; ++k) counts[k] = k * 613;  // 0 up to 9195
    LogText text = makeEmptyLogText();
    buildLogHeader(text, params, counts);
    auto parsed = parseLogHeader(text, 5);
    ASSERT_TRUE(parsed);
    // Set only after the header was built: the multiplier is not saved but follows from the power
    // class when the header is parsed, here 2 for 150W.
    params.powerMultiplier = 2;
    EXPECT_EQ(*parsed, (LogHeaderValues{params, counts}));
}

// One value goes into a counter, bonusTotal and a claim. Digits that do not fit are cut on the
// right, so 12345 becomes 1234 in four places and 123 in three; a negative value is written as
// fill, like zero.
TEST(LogHeader, NumbersWiderThanTheirFieldKeepTheirFirstDigits) {
    struct Case {
        int count;
        std::string field;
        int readBack;
    };
    const Case cases[] = {
        {0, "xxxx", 0},        {7, "7xxx", 7},        {9999, "9999", 9999},
        {10000, "1000", 1000}, {12345, "1234", 1234}, {-3, "xxxx", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        BandModeCounts counts{};
        counts[bandModeIndex('P')] = c.count;
        StationParameters params;
        params.bonusTotal = c.count;
        params.bonusClaims[packet] = c.count;
        LogText text = makeEmptyLogText();
        buildLogHeader(text, params, counts);
        EXPECT_EQ(text.substr(160, 4), c.field);              // counter P at 161 to 164
        EXPECT_EQ(text.substr(23, 4), c.field);               // bonusTotal at 24 to 27
        EXPECT_EQ(text.substr(54, 3), c.field.substr(0, 3));  // claim 10 at 55 to 57
        auto parsed = parseLogHeader(text, 5);
        ASSERT_TRUE(parsed);
        // What was cut is lost: 10000 comes back as 1000, without any sign that the parse noticed.
        EXPECT_EQ(parsed->bandModeCounts[bandModeIndex('P')], c.readBack);
    }
}

// The parse goes by the four lower case characters at places 197 to 200 alone. A line that ends
// too early to hold them there is refused, and what follows them is not looked at.
TEST(LogHeader, SignatureMustStandExactlyAt197) {
    struct Case {
        std::string line;
        bool accepted;
    };
    const Case cases[] = {
        {makeEmptyLogText(), true},
        {xs(196) + "QX0Z", false},
        {xs(196) + "qx0Z", false},
        {xs(195) + "qx0z", false},  // 199 characters
        {"", false},
        {xs(196) + "qx0z" + "E>K9XYZ<x", true},  // any length behind the header
        {xs(197) + "qx0z", false},               // one place too far
        {xs(196) + "qx0zqx0z", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseLogHeader(c.line, 5).has_value(), c.accepted);
    }
}

TEST(LogHeader, FillInTheFirstPlaceGivesTheDefaults) {
    // The call begins at place 2, so place 1 is still fill and the whole call counts as empty.
    auto parsed = parseLogHeader(headerWith(2, "K9XYZ"), 5);
    ASSERT_TRUE(parsed);
    const StationParameters& p = parsed->stationParameters;
    EXPECT_EQ(p.ownCall, "");
    EXPECT_EQ(p.contestYear, "");
    EXPECT_EQ(p.timeZone, "CDT");
    EXPECT_EQ(p.category, "B");
    EXPECT_EQ(p.powerClass, "5W-BAT");
    EXPECT_EQ(p.powerMultiplier, 5);

    // Inside the call every fill character is dropped; a number field reads its leading
    // digits and nothing else.
    std::string line = headerWith(1, "NxCALLxxx");
    // Offsets 100 and 104 are the first two counters. The first gives 12 and stops at the fill;
    // the second starts with a letter, so its 12 is not reached and it gives 0.
    line.replace(100, 4, "12xx");
    line.replace(104, 4, "AB12");
    parsed = parseLogHeader(line, 5);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->stationParameters.ownCall, "NCALL");
    EXPECT_EQ(parsed->bandModeCounts[0], 12);
    EXPECT_EQ(parsed->bandModeCounts[1], 0);
}

// The class is compared with its leading dots, which pad it to six characters. An unknown class is
// kept as text, and the multiplier passed to the parse stays in force.
TEST(LogHeader, PowerClassesKeepTheirDotsAndSetTheMultiplier) {
    struct Case {
        std::string_view powerClass;
        int previous;
        int multiplier;
    };
    const Case cases[] = {
        {"·1500W"_cp, 5, 1},
        {"··150W"_cp, 5, 2},
        {"5W-BAT"_cp, 1, 5},
        {"QRP100"_cp, 2, 2},  // unknown: the previous multiplier stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.powerClass);
        StationParameters params;
        params.powerClass = std::string(c.powerClass);
        LogText text = makeEmptyLogText();
        buildLogHeader(text, params, BandModeCounts{});
        EXPECT_EQ(text.substr(17, 6), c.powerClass);
        auto parsed = parseLogHeader(text, c.previous);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->stationParameters.powerClass, c.powerClass);
        EXPECT_EQ(parsed->stationParameters.powerMultiplier, c.multiplier);
    }
    LogText text = makeEmptyLogText();
    StationParameters params;
    params.powerClass = std::string("··150W"_cp);
    buildLogHeader(text, params, BandModeCounts{});
    // Each dot must be the single code page 437 byte: in UTF-8 it takes two, and the class would
    // no longer fit its six places.
    EXPECT_EQ(static_cast<unsigned char>(text[17]), 0xFA);
    EXPECT_EQ(static_cast<unsigned char>(text[18]), 0xFA);
}

// The text is taken as it is, even with a stray X behind the header, and the counters are those
// handed in, not a recount of the records.
TEST(LogHeader, LoadedLogStartsOn40MetreSsb) {
    BandModeCounts counts{};
    counts[3] = 4;
    counts[9] = 2;
    QsoLog log = logFromLoadedLine(makeEmptyLogText() + "X", counts);
    EXPECT_EQ(log.logText, makeEmptyLogText() + "X");
    EXPECT_EQ(log.bandModeCounts, counts);
    EXPECT_EQ(log.currentBandMode, 'E');
    EXPECT_EQ(log.bandModeMarker, (ScreenPos{8, 15}));
}

// Whichever of CR and end mark comes first ends the line. An empty line in front of a CR is still
// a line, but no bytes before the end or the end mark means there is none.
TEST(LogFile, TheLineEndsAtTheFirstCarriageReturnOrEndMark) {
    struct Case {
        std::string bytes;
        std::optional<std::string> line;
    };
    // The last case writes the end mark in octal, because a hex escape would take the letters abc
    // behind it as further digits.
    const Case cases[] = {
        {"abc\r\n\x1a", "abc"},
        {"abc", "abc"},  // neither line end nor end mark
        {"abc\r", "abc"},
        {"abc\x1a", "abc"},
        {"ab\x1a\rcd", "ab"},
        {"ab\rcd\x1a", "ab"},
        {"ab\ncd\r\n", "ab\ncd"},  // a lone LF belongs to the line
        {"\r\n\x1a", ""},          // an empty line, which is read
        {"", std::nullopt},        // nothing before the end
        {"\032abc\r\n", std::nullopt},  // nothing before the end mark (26)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        auto line = logFileLine(c.bytes);
        EXPECT_EQ(line.value_or("(nothing)"), c.line.value_or("(nothing)"));
    }
}

// A line passes when it has the full header, then a multiple of 20 characters, with > in the
// second place of each record. Nine characters are the longest call that still leaves room for its
// <.
TEST(LogFile, OnlyWholeRecordsWithTheirMarkerInPlaceFollowTheHeader) {
    const std::string header = makeEmptyLogText();
    const std::string record = "E>K9XYZ<xxxx1xxx1407";
    const std::string record2 = "M>W1AW<xxxxx2xxx1409";
    struct Case {
        std::string what;
        std::string line;
        bool whole;
    };
    // Length alone is not enough: the late marker case has a full 20 characters behind the header
    // and is refused for its third-place >.
    const Case cases[] = {
        {"the header alone", header, true},
        {"two records", header + record + record2, true},
        {"a call of nine", header + "A>DL1ABC/P9<3xxx0001", true},
        {"one and a half records", header + record + record2.substr(0, 10), false},
        {"one character short", header + record + record2.substr(0, 19), false},
        {"one character over", header + record + "x", false},
        {"the marker one place late", header + "EE>K9XYZ<xxx1xxx1407", false},
        {"the marker missing in the second", header + record + "M<W1AW<xxxxx2xxx1409", false},
        {"shorter than a header", header.substr(0, 199), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(holdsWholeRecords(c.line), c.whole);
    }
}

}  // namespace
}  // namespace qx0z
