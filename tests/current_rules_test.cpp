// Today's rule set as tables of cases: the score (points per mode, power multipliers,
// bonus claims), the radio's band edges and modes, the exchange's classes and sections,
// and the calls of every country.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "log/call_sign_rule.h"
#include "log/entry_summary.h"
#include "log/log_capacity.h"
#include "log/qso_details.h"
#include "log/radio_band_mode.h"
#include "log/rule_set.h"
#include "platform/cp437.h"
#include "platform/options.h"

namespace qx0z {
namespace {

const RuleSet& rules = currentRules;

// The code of a band and mode of today's rules, by their names.
char codeOf(std::string_view band, std::string_view mode) {
    for (int k = 0; k < rules.bandModeCount(); ++k)
        if (rules.bandOf(k).name == band && rules.modeOf(k).name == mode) return rules.codeOf(k);
    ADD_FAILURE() << "no band/mode " << band << " " << mode;
    return 0;
}

TEST(CurrentRules, TheGridIsEightBandsOfThreeModesCodedAToX) {
    EXPECT_EQ(rules.bandModeCount(), 24);
    EXPECT_EQ(codeOf("160m", "PH"), 'A');
    EXPECT_EQ(codeOf("160m", "DG"), 'C');
    EXPECT_EQ(codeOf("6m", "DG"), 'U');
    EXPECT_EQ(codeOf("2m", "DG"), 'X');
    EXPECT_EQ(rules.indexOf('Y'), -1);
    EXPECT_EQ(rules.codeOf(rules.startBandMode), codeOf("40m", "PH"));
    for (std::string_view gone : {"17m", "12m"})
        for (const Band& band : rules.bands) EXPECT_NE(band.name, gone);
}

// Power classes, points per mode and claims: the score as the entry form figures it.
TEST(CurrentRules, ClaimedScoreIsPointsTimesThePowerMultiplierPlusTheBonuses) {
    struct Case {
        std::string_view powerClass;
        int phone, cw, digital;
        int bonusPoints;
        long long score;
    };
    static constexpr Case cases[] = {
        {"5W-BAT", 1, 1, 1, 0, 5 * (1 + 2 + 2)},
        {"····5W"_cp, 1, 1, 1, 0, 2 * 5},
        {"··100W"_cp, 10, 0, 3, 0, 2 * (10 + 6)},
        {"··500W"_cp, 0, 4, 0, 0, 8},
        {"··500W"_cp, 2, 0, 1, 350, 4 + 350},  // bonuses are not multiplied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(cp437ToUtf8(c.powerClass));
        StationParameters params = startupParameters(rules, 2025);
        params.powerClass = std::string(c.powerClass);
        derivePowerMultiplier(params, rules);
        params.bonusClaims[1] = c.bonusPoints;  // MEDIA PUB, wherever its points came from
        BandModeCounts counts{};
        counts[static_cast<std::size_t>(rules.indexOf(codeOf("20m", "PH")))] = c.phone;
        counts[static_cast<std::size_t>(rules.indexOf(codeOf("40m", "CW")))] = c.cw;
        counts[static_cast<std::size_t>(rules.indexOf(codeOf("6m", "DG")))] = c.digital;
        EntrySummary s = entrySummary(counts, params, rules);
        EXPECT_EQ(s.phoneQsos, c.phone);
        EXPECT_EQ(s.cwQsos, c.cw);
        EXPECT_EQ(s.digitalQsos, c.digital);
        EXPECT_EQ(s.claimedScore, c.score);
    }
}

// The default storage holds 9,999 QSOs under either rules: the last append needs room
// for the whole text twice and the margin.
TEST(CurrentRules, TheDefaultStorageHoldsAsManyQsosAsTheClassicOne) {
    const std::uint32_t storage = textStorageFor(rules, defaultTextStorage);
    EXPECT_EQ(storage, 801480u);
    for (const RuleSet* r : {&classicRules, &rules}) {
        SCOPED_TRACE(std::string(r->name));
        std::uint32_t budget = r == &rules ? storage : defaultTextStorage;
        QsoLog log;
        log.logText = makeEmptyLogText(*r);
        const std::string detail(r->detailLength, 'x');
        auto free = [&] { return budget - log.logText.size() - log.details.size(); };
        int qsos = 0;
        while (appendQsoRecord(log, "W1AW", "12:00:00", free(), detail)) ++qsos;
        EXPECT_EQ(qsos, 9999);
        EXPECT_EQ(estimatedQsoCapacity(budget - LOG_HEADER_LENGTH, *r), estimatedQsoCapacity(defaultTextStorage - LOG_HEADER_LENGTH));
    }
}

TEST(CurrentRules, BonusClaimsHaveTheirPointsAndLimits) {
    struct Case {
        std::string_view label;
        int pointsEach, mostUnits;
    };
    const Case cases[] = {
        {"EMERGENCY PWR", 100, 20}, {"# MESSAGES", 10, 10}, {"# YOUTH", 20, 5}, {"WEB SUBMIT", 50, 1},
        {"SITE RESPONS", 50, 1},    {"SAFETY OFFCR", 100, 1}, {"ELECTED VISIT", 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label));
        auto found = std::find_if(rules.bonusClaims.begin(), rules.bonusClaims.end(),
                                  [&](const BonusClaimRule& b) { return b.label == c.label; });
        ASSERT_NE(found, rules.bonusClaims.end());
        EXPECT_EQ(found->pointsEach, c.pointsEach);
        EXPECT_EQ(found->mostUnits, c.mostUnits);
    }
    for (const BonusClaimRule& b : rules.bonusClaims) {
        EXPECT_NE(b.label, "PACKET");
        EXPECT_LE(b.label.size(), 13u) << b.label;  // room on PARAMETERS before the dots
    }
}

TEST(CurrentRules, TheRadioMapsFrequencyAndModeThroughTheTable) {
    struct Case {
        std::int64_t hertz;
        const char* mode;
        std::optional<std::pair<const char*, const char*>> bandMode;
        RadioBandMode::Refusal refusal;
    };
    using R = RadioBandMode::Refusal;
    const Case cases[] = {
        {50'313'000, "PKTUSB", std::pair{"6m", "DG"}, R::none},
        {50'000'000, "USB", std::pair{"6m", "PH"}, R::none},
        {54'000'000, "FM", std::pair{"6m", "PH"}, R::none},
        {54'000'001, "FM", std::nullopt, R::notABand},
        {49'999'999, "CW", std::nullopt, R::notABand},
        {144'000'000, "CW", std::pair{"2m", "CW"}, R::none},
        {146'520'000, "FM", std::pair{"2m", "PH"}, R::none},
        {148'000'001, "FM", std::nullopt, R::notABand},
        {14'074'000, "PKTUSB", std::pair{"20m", "DG"}, R::none},
        {14'080'000, "RTTY", std::pair{"20m", "DG"}, R::none},
        {7'074'000, "PKTLSB", std::pair{"40m", "DG"}, R::none},
        {18'100'000, "USB", std::nullopt, R::notABand},  // 17 m is no Field Day band today
        {24'950'000, "USB", std::nullopt, R::notABand},
        {21'200'000, "WFM", std::pair{"15m", "PH"}, R::none},
        {28'400'000, "CWR", std::pair{"10m", "CW"}, R::none},
        {3'573'000, "D-STAR", std::nullopt, R::notAMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hertz) + " " + c.mode);
        RadioBandMode got = radioBandMode(c.hertz, c.mode, rules);
        EXPECT_EQ(got.refusal, c.refusal);
        EXPECT_EQ(got.code, c.bandMode ? codeOf(c.bandMode->first, c.bandMode->second) : 0);
    }
    // The classic table knows neither 6 m nor a data mode.
    EXPECT_EQ(radioBandMode(50'313'000, "USB").refusal, R::notABand);
    EXPECT_EQ(radioBandMode(14'074'000, "PKTUSB").refusal, R::notAMode);
}

TEST(CurrentRules, TheExchangeIsAClassAndAKnownSection) {
    using V = ExchangeVerdict;
    struct Case {
        const char* typed;
        V verdict;
        const char* qsoClass;
        const char* section;
    };
    const Case cases[] = {
        {"2A CT", V::accepted, "2A", "CT"},
        {"2ACT", V::accepted, "2A", "CT"},
        {" 1D  ENY", V::accepted, "1D", "ENY"},
        {"1A DX", V::accepted, "1A", "DX"},
        {"99F ONS", V::accepted, "99F", "ONS"},
        {"12BTER", V::accepted, "12B", "TER"},
        {"3E GH", V::accepted, "3E", "GH"},
        {"", V::classWrong, "", ""},
        {"CT", V::classWrong, "", ""},
        {"0A CT", V::classWrong, "", ""},
        {"02A CT", V::classWrong, "", ""},
        {"100A CT", V::classWrong, "", ""},
        {"2G CT", V::classWrong, "", ""},
        {"2 CT", V::classWrong, "", ""},  // the blank ends a class without its letter
        {"2A C T", V::accepted, "2A", "CT"},
        {"2AB CT", V::classWrong, "", ""},
        {"2A", V::sectionUnknown, "", ""},
        {"2A XY", V::sectionUnknown, "", ""},
        {"2A NT", V::sectionUnknown, "", ""},  // the Territories are TER now
        {"2A CTX", V::sectionUnknown, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Exchange e;
        EXPECT_EQ(readExchange(c.typed, rules, e), c.verdict);
        if (c.verdict == V::accepted) {
            EXPECT_EQ(e.qsoClass, c.qsoClass);
            EXPECT_EQ(e.section, c.section);
        }
    }
    EXPECT_EQ(rules.sections.size(), 86u);  // 71 ARRL, 14 RAC and DX
}

TEST(CurrentRules, CallsOfEveryCountryAndTheirPortableForms) {
    constexpr auto ok = CallVerdict::accepted;
    constexpr auto wrong = CallVerdict::formatWrong;
    struct Case {
        const char* call;
        CallVerdict verdict;
    };
    const Case cases[] = {
        {"G3ZZZ", ok},      {"4X4AA", ok},     {"KH6/K1XYZ", ok}, {"VE3ABC/W8", ok}, {"W1AW", ok},
        {"K1ABC/7", ok},    {"K1ABC/P", ok},   {"K1ABC/QRP", ok}, {"2E0ABC", ok},    {"9A1A", ok},
        {"E51ABC", ok},     {"3DA0RS", ok},    {"W1A", ok},       {"W100AW", ok},    {"JA1ABC", ok},
        {"W1", wrong},      {"K", wrong},      {"ABCDE", wrong},  {"12345", wrong},  {"K1ABC/", wrong},
        {"/K1ABC", wrong},  {"K1//A", wrong},  {"K1ABC2", wrong}, {"K1ABCDE", wrong}, {"KH6/VE3", wrong},
        {"K1A/B/C/D", wrong}, {"KKK1ABC", wrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(callFormatVerdict(c.call, "", rules), c.verdict);
    }
    EXPECT_EQ(callFormatVerdict("W1XYZ", "W1XYZ", rules), CallVerdict::ownCall);
    // The classic check stays the classic one.
    EXPECT_EQ(callFormatVerdict("G3ZZZ", ""), wrong);
    EXPECT_EQ(callFormatVerdict("W1A", ""), wrong);
}

}  // namespace
}  // namespace qx0z
