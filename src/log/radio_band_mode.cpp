// The band-edge and mode tables behind radioBandMode.
#include "log/radio_band_mode.h"

#include <iterator>

namespace qx0z {

namespace {

struct BandEdges {
    std::int64_t low, high;  // hertz, both inside the band
};

// The amateur bands of the grid, in its order, at their North American edges: Field Day
// is worked there, and those edges hold every other region's too.
constexpr BandEdges bandEdges[] = {
    {1'800'000, 2'000'000},    // 160 m
    {3'500'000, 4'000'000},    // 80 m
    {7'000'000, 7'300'000},    // 40 m
    {14'000'000, 14'350'000},  // 20 m
    {18'068'000, 18'168'000},  // 17 m
    {21'000'000, 21'450'000},  // 15 m
    {24'890'000, 24'990'000},  // 12 m
    {28'000'000, 29'700'000},  // 10 m
};

struct ModeName {
    std::string_view name;
    LogMode mode;
};

// The radio library's names of the modes without data: the sidebands and their exalted-
// carrier forms, AM and its synchronous, narrow and double-sideband forms, FM narrow and
// wide, and CW with its reverse and narrow forms. Packet, RTTY and digital voice are data.
constexpr ModeName modeNames[] = {
    {"USB", LogMode::ssb}, {"LSB", LogMode::ssb}, {"ECSSUSB", LogMode::ssb}, {"ECSSLSB", LogMode::ssb},
    {"AM", LogMode::ssb},  {"AMS", LogMode::ssb}, {"SAM", LogMode::ssb},     {"SAL", LogMode::ssb},
    {"SAH", LogMode::ssb}, {"DSB", LogMode::ssb}, {"AMN", LogMode::ssb},     {"FM", LogMode::ssb},
    {"FMN", LogMode::ssb}, {"WFM", LogMode::ssb}, {"CW", LogMode::cw},       {"CWR", LogMode::cw},
    {"CWN", LogMode::cw},
};

}  // namespace

std::optional<int> bandOfFrequency(std::int64_t hertz) {
    for (int band = 0; band < static_cast<int>(std::size(bandEdges)); ++band)
        if (hertz >= bandEdges[band].low && hertz <= bandEdges[band].high) return band;
    return std::nullopt;
}

std::optional<LogMode> logModeOf(std::string_view radioMode) {
    for (const ModeName& m : modeNames)
        if (m.name == radioMode) return m.mode;
    return std::nullopt;
}

RadioBandMode radioBandMode(std::int64_t hertz, std::string_view radioMode) {
    std::optional<int> band = bandOfFrequency(hertz);
    if (!band) return {0, RadioBandMode::Refusal::notABand};
    std::optional<LogMode> mode = logModeOf(radioMode);
    if (!mode) return {0, RadioBandMode::Refusal::notAMode};
    // SSB before CW on each band, as the codes run.
    return {static_cast<char>('A' + 2 * *band + (*mode == LogMode::cw ? 1 : 0)), RadioBandMode::Refusal::none};
}

}  // namespace qx0z
