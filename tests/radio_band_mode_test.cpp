// The radio's frequency and mode mapped to the log's bands and modes, as tables: each
// band edge from both sides, the bands between the log's, and every mode name a radio
// library reports that the log takes or refuses.
#include "log/radio_band_mode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace qx0z {
namespace {

TEST(RadioBandMode, FrequencyGivesTheBandByItsEdges) {
    const struct {
        std::int64_t hertz;
        std::optional<int> band;
    } cases[] = {
        {1'799'999, std::nullopt},
        {1'800'000, 0},
        {1'843'000, 0},
        {2'000'000, 0},
        {2'000'001, std::nullopt},
        {3'499'999, std::nullopt},
        {3'500'000, 1},
        {3'750'000, 1},
        {4'000'000, 1},
        {4'000'001, std::nullopt},
        {5'357'000, std::nullopt},  // 60 m
        {6'999'999, std::nullopt},
        {7'000'000, 2},
        {7'150'000, 2},
        {7'300'000, 2},
        {7'300'001, std::nullopt},
        {10'120'000, std::nullopt},  // 30 m
        {13'999'999, std::nullopt},
        {14'000'000, 3},
        {14'025'000, 3},
        {14'350'000, 3},
        {14'350'001, std::nullopt},
        {18'067'999, std::nullopt},
        {18'068'000, 4},
        {18'168'000, 4},
        {18'168'001, std::nullopt},
        {20'999'999, std::nullopt},
        {21'000'000, 5},
        {21'450'000, 5},
        {21'450'001, std::nullopt},
        {24'889'999, std::nullopt},
        {24'890'000, 6},
        {24'990'000, 6},
        {24'990'001, std::nullopt},
        {27'999'999, std::nullopt},
        {28'000'000, 7},
        {29'700'000, 7},
        {29'700'001, std::nullopt},
        {50'125'000, std::nullopt},  // 6 m
        {145'000'000, std::nullopt},
        {0, std::nullopt},
        {-14'025'000, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hertz);
        EXPECT_EQ(bandOfFrequency(c.hertz), c.band);
    }
}

TEST(RadioBandMode, ModeNameGivesSsbOrCw) {
    const struct {
        const char* name;
        std::optional<LogMode> mode;
    } cases[] = {
        {"USB", LogMode::ssb},
        {"LSB", LogMode::ssb},
        {"AM", LogMode::ssb},
        {"FM", LogMode::ssb},
        {"ECSSUSB", LogMode::ssb},
        {"ECSSLSB", LogMode::ssb},
        {"AMS", LogMode::ssb},
        {"SAM", LogMode::ssb},
        {"SAL", LogMode::ssb},
        {"SAH", LogMode::ssb},
        {"DSB", LogMode::ssb},
        {"AMN", LogMode::ssb},
        {"FMN", LogMode::ssb},
        {"WFM", LogMode::ssb},
        {"CW", LogMode::cw},
        {"CWR", LogMode::cw},
        {"CWN", LogMode::cw},
        // Data and teleprinter modes, digital voice, and what is no mode at all.
        {"PKTUSB", std::nullopt},
        {"PKTLSB", std::nullopt},
        {"PKTFM", std::nullopt},
        {"FM-D", std::nullopt},
        {"AM-D", std::nullopt},
        {"PKTFMN", std::nullopt},
        {"RTTY", std::nullopt},
        {"RTTYR", std::nullopt},
        {"PSK", std::nullopt},
        {"FAX", std::nullopt},
        {"C4FM", std::nullopt},
        {"D-STAR", std::nullopt},
        {"", std::nullopt},
        {"usb", std::nullopt},
        {"CW ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(logModeOf(c.name), c.mode);
    }
}

TEST(RadioBandMode, ReadingGivesTheCodeOrWhyNot) {
    using Refusal = RadioBandMode::Refusal;
    const struct {
        std::int64_t hertz;
        const char* mode;
        char code;
        Refusal refusal;
    } cases[] = {
        {1'840'000, "LSB", 'A', Refusal::none},
        {1'810'000, "CW", 'B', Refusal::none},
        {7'150'000, "LSB", 'E', Refusal::none},
        {7'025'000, "CWR", 'F', Refusal::none},
        {14'025'000, "CW", 'H', Refusal::none},
        {14'250'000, "USB", 'G', Refusal::none},
        {29'600'000, "FM", 'O', Refusal::none},
        {28'025'000, "CW", 'P', Refusal::none},
        {50'125'000, "USB", 0, Refusal::notABand},
        {14'080'000, "RTTY", 0, Refusal::notAMode},
        // Neither: the band is named first.
        {144'174'000, "PKTUSB", 0, Refusal::notABand},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hertz) + " " + c.mode);
        RadioBandMode got = radioBandMode(c.hertz, c.mode);
        EXPECT_EQ(got.code, c.code);
        EXPECT_EQ(got.refusal, c.refusal);
    }
}

}  // namespace
}  // namespace qx0z
