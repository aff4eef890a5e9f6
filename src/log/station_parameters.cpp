// The power class decides the score multiplier.
#include "log/station_parameters.h"

#include "platform/cp437.h"

namespace qx0z {

void derivePowerMultiplier(StationParameters& params) {
    struct Power { std::string_view powerClass; int multiplier; };
    static constexpr Power powers[] = {{"·1500W"_cp, 1}, {"··150W"_cp, 2}, {"5W-BAT"_cp, 5}};
    for (const auto& p : powers)
        if (params.powerClass == p.powerClass) params.powerMultiplier = p.multiplier;
}

}  // namespace qx0z
