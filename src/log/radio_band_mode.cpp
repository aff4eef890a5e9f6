// The band edges and modes of the rule set behind radioBandMode.
#include "log/radio_band_mode.h"

#include <algorithm>

namespace qx0z {

std::optional<int> bandOfFrequency(std::int64_t hertz, const RuleSet& rules) {
    for (std::size_t band = 0; band < rules.bands.size(); ++band)
        if (hertz >= rules.bands[band].lowHz && hertz <= rules.bands[band].highHz) return static_cast<int>(band);
    return std::nullopt;
}

std::optional<int> modeOfRadio(std::string_view radioMode, const RuleSet& rules) {
    for (std::size_t m = 0; m < rules.modes.size(); ++m) {
        const auto& names = rules.modes[m].radioModes;
        if (std::find(names.begin(), names.end(), radioMode) != names.end()) return static_cast<int>(m);
    }
    return std::nullopt;
}

std::optional<LogMode> logModeOf(std::string_view radioMode) {
    std::optional<int> mode = modeOfRadio(radioMode, classicRules);
    if (!mode) return std::nullopt;
    return *mode == 0 ? LogMode::ssb : LogMode::cw;
}

RadioBandMode radioBandMode(std::int64_t hertz, std::string_view radioMode, const RuleSet& rules) {
    std::optional<int> band = bandOfFrequency(hertz, rules);
    if (!band) return {0, RadioBandMode::Refusal::notABand};
    std::optional<int> mode = modeOfRadio(radioMode, rules);
    if (!mode) return {0, RadioBandMode::Refusal::notAMode};
    return {rules.codeOf(*band * rules.modeCount() + *mode), RadioBandMode::Refusal::none};
}

}  // namespace qx0z
