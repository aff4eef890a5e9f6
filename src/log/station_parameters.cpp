// The start-up record and the power multiplier.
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

}  // namespace qx0z
