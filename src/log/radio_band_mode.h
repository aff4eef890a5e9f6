// What a radio's reading means to the log: its frequency gives the band by the amateur
// band edges, its mode the log's SSB or CW. Pure tables, no radio library in sight: the
// mode arrives as the radio library's name for it ("USB", "CWR", "PKTUSB").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qx0z {

// The band index of the log's grid (0 for 160 m to 7 for 10 m) of a frequency in hertz;
// nothing outside the eight bands. Both edges of a band belong to it.
std::optional<int> bandOfFrequency(std::int64_t hertz);

enum class LogMode { ssb, cw };
// SSB for the voice modes (the sidebands, AM and FM and their plain variants), CW for CW
// and CW reverse; nothing for data modes, RTTY and anything the log cannot hold.
std::optional<LogMode> logModeOf(std::string_view radioMode);

// The band/mode code ('A' to 'P') of a reading, or why it has none.
struct RadioBandMode {
    enum class Refusal { none, notABand, notAMode };
    char code = 0;  // 0 when refused
    Refusal refusal = Refusal::none;
};
RadioBandMode radioBandMode(std::int64_t hertz, std::string_view radioMode);

}  // namespace qx0z
