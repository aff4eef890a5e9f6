// The two rule sets: the classic Field Day and today's.
#include "log/rule_set.h"

#include <algorithm>
#include <array>

#include "log/call_sign_rule.h"
#include "log/qso_details.h"
#include "platform/cp437.h"

namespace qx0z {

namespace {

// The radio library's names of the voice modes without data: the sidebands and their
// exalted-carrier forms, AM and its synchronous, narrow and double-sideband forms, FM
// narrow and wide.
constexpr std::string_view voiceModes[] = {"USB", "LSB", "ECSSUSB", "ECSSLSB", "AM",  "AMS", "SAM",
                                           "SAL", "SAH", "DSB",     "AMN",     "FM",  "FMN", "WFM"};
// CW with its reverse and narrow forms.
constexpr std::string_view cwModes[] = {"CW", "CWR", "CWN"};
// Data over a sideband, FM or AM (FT8 and the like run there), RTTY and PSK.
constexpr std::string_view dataModes[] = {"PKTUSB", "PKTLSB", "PKTFM", "PKTFMN", "PKTAM",
                                          "RTTY",   "RTTYR",  "PSK",   "PSKR"};

// ---- The classic rules -------------------------------------------------------------

// The amateur bands at their North American edges: Field Day is worked there, and those
// edges hold every other region's too.
constexpr Band classicBands[] = {
    {"160m", "160", "160", 1'800'000, 2'000'000, "1800", true},
    {"80m", "80 ", "80m", 3'500'000, 4'000'000, "3500", true},
    {"40m", "40 ", "40m", 7'000'000, 7'300'000, "7000", true},
    {"20m", "20 ", "20m", 14'000'000, 14'350'000, "14000", true},
    {"17m", "17 ", "17m", 18'068'000, 18'168'000, "18068", true},
    {"15m", "15 ", "15m", 21'000'000, 21'450'000, "21000", true},
    {"12m", "12 ", "12m", 24'890'000, 24'990'000, "24890", true},
    {"10m", "10 ", "10m", 28'000'000, 29'700'000, "28000", true},
};

constexpr Mode classicModes[] = {
    {"SSB", "SSB", ModeKind::phone, 1, "SSB (phone)", "PH", voiceModes},
    {"CW", "CW ", ModeKind::cw, 2, "CW", "CW", cwModes},
};

constexpr PowerClass classicPowerClasses[] = {
    {"5W-BAT", 5, 5, "Power < 5W", "QRP"},
    {"··150W"_cp, 2, 150, "Power < 150W", "LOW"},
    {"·1500W"_cp, 1, 1500, "Power <1500W", "HIGH"},
};

constexpr std::string_view classicCategories[] = {"A", "B", "C", "D", "E"};
constexpr std::string_view classicTimeZones[] = {"UTC", "EDT", "CDT", "MDT", "PDT", "ADT", "HDT",
                                                 "EST", "CST", "MST", "PST", "AST", "HST"};

constexpr BonusClaimRule classicBonusClaims[] = {
    {"EMERGENCY PWR", 100, 1, ""}, {"MEDIA PUB", 100, 1, ""},           {"PUBLIC PLACE", 100, 1, ""},
    {"INFO BOOTH", 100, 1, ""},    {"MESSAGE TO SM", 100, 1, ""},       {"WIAW MESSAGE", 100, 1, ""},
    {"# MESSAGES", 10, 10, "messages"}, {"SATELLITE", 100, 1, ""},      {"NATURAL PWR", 100, 1, ""},
    {"PACKET", 100, 1, ""},
};

constexpr EntryRule classicEntryRules[] = {
    {EntryRule::Test::powerInCategory, "5W-BAT", "D", "        power ", " 5W-BAT", "not allowed in",
     "│ category \"D\" │"_cp},
    {EntryRule::Test::bonusOutsideCategories, "", "AB", "", " BONUS POINTS ", "not allowed in",
     "│category \"C-E\"│"_cp},
};

// ---- Today's rules -----------------------------------------------------------------

// Every band from 160 m up counts except the WARC bands; the grid has room for eight.
constexpr Band currentBands[] = {
    {"160m", "160", "160", 1'800'000, 2'000'000, "1800", true},
    {"80m", "80 ", "80m", 3'500'000, 4'000'000, "3500", true},
    {"40m", "40 ", "40m", 7'000'000, 7'300'000, "7000", true},
    {"20m", "20 ", "20m", 14'000'000, 14'350'000, "14000", true},
    {"15m", "15 ", "15m", 21'000'000, 21'450'000, "21000", true},
    {"10m", "10 ", "10m", 28'000'000, 29'700'000, "28000", true},
    {"6m", "6  ", " 6m", 50'000'000, 54'000'000, "50", false},
    {"2m", "2  ", " 2m", 144'000'000, 148'000'000, "144", false},
};

constexpr Mode currentModes[] = {
    {"PH", "PH ", ModeKind::phone, 1, "PH (phone)", "PH", voiceModes},
    {"CW", "CW ", ModeKind::cw, 2, "CW", "CW", cwModes},
    {"DG", "DG ", ModeKind::digital, 2, "DG (digital)", "DG", dataModes},
};

constexpr PowerClass currentPowerClasses[] = {
    {"5W-BAT", 5, 5, "Power < 5W battery", "QRP"},
    {"····5W"_cp, 2, 5, "Power < 5W", "QRP"},
    {"··100W"_cp, 2, 100, "Power < 100W", "LOW"},
    {"··500W"_cp, 1, 500, "Power < 500W", "HIGH"},
};

constexpr std::string_view currentCategories[] = {"A", "B", "C", "D", "E", "F"};

constexpr BonusClaimRule currentBonusClaims[] = {
    {"EMERGENCY PWR", 100, 20, "transmitters"},
    {"MEDIA PUB", 100, 1, ""},
    {"PUBLIC PLACE", 100, 1, ""},
    {"INFO BOOTH", 100, 1, ""},
    {"MESSAGE TO SM", 100, 1, ""},
    {"W1AW MESSAGE", 100, 1, ""},
    {"# MESSAGES", 10, 10, "messages"},
    {"SATELLITE", 100, 1, ""},
    {"NATURAL PWR", 100, 1, ""},
    {"EDUCATION", 100, 1, ""},
    {"ELECTED VISIT", 100, 1, ""},
    {"AGENCY VISIT", 100, 1, ""},
    {"# GOTA OPS", 20, 10, "GOTA operators"},
    {"WEB SUBMIT", 50, 1, ""},
    {"# YOUTH", 20, 5, "youth"},
    {"SOCIAL MEDIA", 100, 1, ""},
    {"SAFETY OFFCR", 100, 1, ""},
    {"SITE RESPONS", 50, 1, ""},
};
static_assert(std::size(currentBonusClaims) <= maxBonusClaims);

// The ARRL sections, division by division, then the RAC sections, then DX for every
// station outside them.
constexpr std::string_view currentSections[] = {
    "DE",  "EPA", "MDC", "NNY", "SNJ", "WNY", "WPA",                // Atlantic
    "IL",  "IN",  "WI",                                             // Central
    "MN",  "ND",  "SD",                                             // Dakota
    "AR",  "LA",  "MS",  "TN",                                      // Delta
    "KY",  "MI",  "OH",                                             // Great Lakes
    "ENY", "NLI", "NNJ",                                            // Hudson
    "IA",  "KS",  "MO",  "NE",                                      // Midwest
    "CT",  "EMA", "ME",  "NH",  "RI",  "VT",  "WMA",                // New England
    "AK",  "EWA", "ID",  "MT",  "OR",  "WWA",                       // Northwestern
    "EB",  "NV",  "PAC", "SCV", "SF",  "SJV", "SV",                 // Pacific
    "NC",  "SC",  "VA",  "WV",                                      // Roanoke
    "CO",  "NM",  "UT",  "WY",                                      // Rocky Mountain
    "AL",  "GA",  "NFL", "PR",  "SFL", "VI",  "WCF",                // Southeastern
    "AZ",  "LAX", "ORG", "SB",  "SDG",                              // Southwestern
    "NTX", "OK",  "STX", "WTX",                                     // West Gulf
    "AB",  "BC",  "GH",  "MB",  "NB",  "NL",  "NS",  "ONE", "ONN",  // RAC
    "ONS", "PE",  "QC",  "SK",  "TER",
    "DX",
};

constexpr EntryRule currentEntryRules[] = {
    {EntryRule::Test::sectionUnknown, "", "", "          not ", " SECTION", " in the list  ",
     "│ of ARRL/RAC  │"_cp},
};

}  // namespace

constinit const RuleSet classicRules{
    .name = "classic",
    .code = "qx0z",
    .bands = classicBands,
    .modes = classicModes,
    .startBandMode = 4,  // 40 m SSB
    .powerClasses = classicPowerClasses,
    .categories = classicCategories,
    .timeZones = classicTimeZones,
    .startPowerClass = 0,  // 5W-BAT
    .startCategory = 1,    // B
    .startTimeZone = 2,    // CDT
    .yearFromClock = false,
    .bonusClaims = classicBonusClaims,
    .exchange = false,
    .sections = {},
    .mostTransmitters = 0,
    .callShape = classicCallShape,
    .header = {.ownCall = {1, 9},
               .contestYear = {10, 4},
               .timeZone = {14, 3},
               .category = {17, 1},
               .powerClass = {18, 6},
               .bonusTotal = {24, 4},
               .transmitters = {},
               .section = {},
               .claimsAt = 28,
               .claimWidth = 3,
               .claimsInUnits = false,
               .countersAt = 101},
    .entryRules = classicEntryRules,
    .detailLength = 0,
    .cabrilloContest = "",
};

constinit const RuleSet currentRules{
    .name = "current",
    .code = "qxFD",
    .bands = currentBands,
    .modes = currentModes,
    .startBandMode = 6,  // 40 m PH
    .powerClasses = currentPowerClasses,
    .categories = currentCategories,
    .timeZones = {},
    .startPowerClass = 2,  // 100W
    .startCategory = 0,    // A
    .startTimeZone = 0,
    .yearFromClock = true,
    .bonusClaims = currentBonusClaims,
    .exchange = true,
    .sections = currentSections,
    .mostTransmitters = 99,
    .callShape = everyCountryCallShape,
    // Eighteen claims of up to 2000 points do not fit where the classic ten stand, so
    // they are kept as units; the 24 counters run on into the places the classic header
    // leaves unused, up to the signature.
    .header = {.ownCall = {1, 9},
               .contestYear = {10, 4},
               .timeZone = {14, 3},
               .category = {17, 1},
               .powerClass = {18, 6},
               .bonusTotal = {24, 4},
               .transmitters = {64, 2},
               .section = {66, 3},
               .claimsAt = 28,
               .claimWidth = 2,
               .claimsInUnits = true,
               .countersAt = 101},
    .entryRules = currentEntryRules,
    .detailLength = qsoDetailLength,
    .cabrilloContest = "ARRL-FD",
};

int RuleSet::indexOf(char code) const {
    int index = code - 'A';
    return index >= 0 && index < bandModeCount() ? index : -1;
}

int RuleSet::multiplierOf(std::string_view powerClass) const {
    for (const PowerClass& p : powerClasses)
        if (p.label == powerClass) return p.multiplier;
    return 0;
}

bool RuleSet::knowsSection(std::string_view section) const {
    return std::find(sections.begin(), sections.end(), section) != sections.end();
}

std::span<const RuleSet* const> ruleSets() {
    static constexpr std::array<const RuleSet*, 2> all = {&classicRules, &currentRules};
    return all;
}

const RuleSet* ruleSetNamed(std::string_view name) {
    for (const RuleSet* rules : ruleSets())
        if (rules->name == name) return rules;
    return nullptr;
}

const RuleSet* ruleSetOfCode(std::string_view code) {
    for (const RuleSet* rules : ruleSets())
        if (rules->code == code) return rules;
    return nullptr;
}

}  // namespace qx0z
