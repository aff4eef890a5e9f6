// The station's own data: call, year, zone, category, power class and bonus claims, and
// under a rule set with an exchange the class's transmitters and the section. Saved
// inside the log header; edited on the PARAMETERS screen.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "log/rule_set.h"

namespace qx0z {

// The claims of the classic rules.
inline constexpr int bonusClaimCount = 10;

// Index of each claim of the classic rules in `bonusClaims` (0-based here; the header
// and screen count 1..10).
enum BonusClaim : int {
    emergencyPower, mediaPublicity, publicPlace, infoBooth, messageToSm,
    wiawMessage, messageCount, satellite, naturalPower, packet,
};

struct StationParameters {
    std::string ownCall;          // 0..9 of A-Z 0-9 /
    std::string contestYear;      // "" or 4 digits
    std::string timeZone = "CDT";
    std::string category = "B";   // with an exchange: the letter of the class
    std::string powerClass = "5W-BAT";  // CP437: the dots are 0xFA
    int powerMultiplier = 5;
    // Points, not flags, in the rule set's order; the claims it does not have stay 0.
    std::array<int, maxBonusClaims> bonusClaims{};
    int bonusTotal = 0;
    // With an exchange: the transmitters of the class ("2" of 2A) and the own section.
    int transmitters = 0;
    std::string section;
    friend bool operator==(const StationParameters&, const StationParameters&) = default;
};

// The record at start-up under `rules`; `clockYear` is the year of the program's clock,
// which a rule set that keeps UTC takes as the contest year.
StationParameters startupParameters(const RuleSet& rules, int clockYear);

// The multiplier of the power class; a text that is none of the rule set's classes keeps
// the old value.
void derivePowerMultiplier(StationParameters& params, const RuleSet& rules = classicRules);

// "2A": the transmitters and the category letter.
std::string classText(const StationParameters& params);
// The most power the class allows, in watts (1500, 150, 5 under the classic rules); 0
// for a text that is none of the rule set's classes.
int powerWattsOf(std::string_view powerClass, const RuleSet& rules = classicRules);

}  // namespace qx0z
