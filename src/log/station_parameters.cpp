// The start-up record, and what the power class decides: the score multiplier and the
// most power allowed.
#include "log/station_parameters.h"

namespace qx0z {

StationParameters startupParameters(const RuleSet& rules, int clockYear) {
    StationParameters params;
    if (rules.yearFromClock) params.contestYear = std::to_string(clockYear);
    params.timeZone = rules.keepsUtc() ? "UTC" : std::string(rules.timeZones[rules.startTimeZone]);
    params.category = std::string(rules.categories[rules.startCategory]);
    params.powerClass = std::string(rules.powerClasses[rules.startPowerClass].label);
    derivePowerMultiplier(params, rules);
    if (rules.exchange) params.transmitters = 1;
    return params;
}

void derivePowerMultiplier(StationParameters& params, const RuleSet& rules) {
    if (int multiplier = rules.multiplierOf(params.powerClass); multiplier > 0) params.powerMultiplier = multiplier;
}

std::string classText(const StationParameters& params) {
    return std::to_string(params.transmitters) + params.category;
}

int powerWattsOf(std::string_view powerClass, const RuleSet& rules) {
    for (const PowerClass& p : rules.powerClasses)
        if (p.label == powerClass) return p.watts;
    return 0;
}

}  // namespace qx0z
