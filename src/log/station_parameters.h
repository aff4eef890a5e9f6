// The station's own data: call, year, zone, category, power class and bonus claims.
// Saved inside the log header; edited on the PARAMETERS screen.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qx0z {

inline constexpr int bonusClaimCount = 10;

// Index of each claim in `bonusClaims` (0-based here; the header and screen count 1..10).
enum BonusClaim : int {
    emergencyPower, mediaPublicity, publicPlace, infoBooth, messageToSm,
    wiawMessage, messageCount, satellite, naturalPower, packet,
};

struct StationParameters {
    std::string ownCall;          // 0..9 of A-Z 0-9 /
    std::string contestYear;      // "" or 4 digits
    std::string timeZone = "CDT";
    std::string category = "B";
    std::string powerClass = "5W-BAT";  // CP437: the dots are 0xFA
    int powerMultiplier = 5;
    std::array<int, bonusClaimCount> bonusClaims{};  // points, not flags
    int bonusTotal = 0;
    friend bool operator==(const StationParameters&, const StationParameters&) = default;
};

// 1 for "·1500W", 2 for "··150W", 5 for "5W-BAT"; any other text keeps the old value.
void derivePowerMultiplier(StationParameters& params);
// The most power the class allows, in watts (1500, 150, 5); 0 for a text that is no class.
int powerWattsOf(std::string_view powerClass);

}  // namespace qx0z
