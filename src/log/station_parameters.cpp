// The power class decides the score multiplier and names the most power allowed.
#include "log/station_parameters.h"

#include "platform/cp437.h"

namespace qx0z {

namespace {

struct Power {
    std::string_view powerClass;
    int multiplier;
    int watts;
};
constexpr Power powers[] = {{"·1500W"_cp, 1, 1500}, {"··150W"_cp, 2, 150}, {"5W-BAT"_cp, 5, 5}};

}  // namespace

void derivePowerMultiplier(StationParameters& params) {
    for (const auto& p : powers)
        if (params.powerClass == p.powerClass) params.powerMultiplier = p.multiplier;
}

int powerWattsOf(std::string_view powerClass) {
    for (const auto& p : powers)
        if (powerClass == p.powerClass) return p.watts;
    return 0;
}

}  // namespace qx0z
