// What a radio's reading means to the log: its frequency gives the band by the rule
// set's band edges, its mode one of the rule set's modes. Pure tables, no radio library in
// sight: the mode arrives as the radio library's name for it ("USB", "CWR", "PKTUSB").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "log/rule_set.h"

namespace qx0z {

// The band index of the log's grid (0 for 160 m to 7 for 10 m under the classic rules) of
// a frequency in hertz; nothing outside the bands. Both edges of a band belong to it.
std::optional<int> bandOfFrequency(std::int64_t hertz, const RuleSet& rules = classicRules);

// The classic rules' modes: SSB for the voice modes (the sidebands, AM and FM and their
// plain variants), CW for CW and CW reverse; nothing for data modes, RTTY and anything
// the log cannot hold.
enum class LogMode { ssb, cw };
std::optional<LogMode> logModeOf(std::string_view radioMode);

// The index of the rule set's mode the radio's mode counts as; nothing for a mode the
// rule set has not.
std::optional<int> modeOfRadio(std::string_view radioMode, const RuleSet& rules);

// The band/mode code ('A' to 'P' under the classic rules) of a reading, or why it has none.
struct RadioBandMode {
    enum class Refusal { none, notABand, notAMode };
    char code = 0;  // 0 when refused
    Refusal refusal = Refusal::none;
};
RadioBandMode radioBandMode(std::int64_t hertz, std::string_view radioMode, const RuleSet& rules = classicRules);

}  // namespace qx0z
