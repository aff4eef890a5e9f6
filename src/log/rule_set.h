// The rules of the event as data: the bands and modes of the log, the points of a QSO,
// the power classes and their multipliers, the bonus claims, the exchange, the layout of
// the log header and the labels the screens show. One table per rule set; the screens,
// the score, the printout, the summary, the check and the radio read it, and none of
// them asks which rule set it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qx0z {

// The most band/modes and bonus claims any rule set has: the size of the arrays that
// hold them. A rule set uses the first of them.
inline constexpr int maxBandModes = 24;
inline constexpr int maxBonusClaims = 18;

struct Band {
    std::string_view name;     // "160m", "6m": the printout, the summary, the check
    std::string_view label;    // 3 characters: the QSO lists and the worked lines
    std::string_view heading;  // 3 characters: the grid's heading
    std::int64_t lowHz, highHz;  // both edges belong to the band
    // The band as a Cabrillo QSO line names it when no frequency is known, and whether a
    // known frequency goes there in kHz instead (the bands below 30 MHz).
    std::string_view cabrilloBand;
    bool cabrilloKhz;
};

// What the entry form counts a mode as.
enum class ModeKind { phone, cw, digital };

struct Mode {
    std::string_view name;   // "SSB", "CW", "PH", "DG"
    std::string_view label;  // 3 characters: the QSO lists and the worked lines
    ModeKind kind;
    int points;  // per QSO, before the power multiplier
    std::string_view summaryLabel;  // the summary's row: "SSB (phone)"
    std::string_view cabrillo;      // the Cabrillo QSO line's mode
    // The radio library's names of the modes the log takes as this one ("USB", "CWR").
    std::span<const std::string_view> radioModes;
};

struct PowerClass {
    std::string_view label;  // 6 characters as the PARAMETERS screen shows them, CP437
    int multiplier;
    int watts;  // the most power the class allows
    std::string_view printed;   // the printout's power line; "" prints none
    std::string_view cabrillo;  // CATEGORY-POWER
};

// A claim's value is always its points: `pointsEach` for each unit, at most `mostUnits`
// units. A claim of one unit is answered Y or N; the others are counted with Left and
// Right.
struct BonusClaimRule {
    std::string_view label;  // up to 13 characters
    int pointsEach;
    int mostUnits;
    std::string_view units;  // "messages": what a counted claim counts
    int mostPoints() const { return pointsEach * mostUnits; }
    bool counted() const { return mostUnits > 1; }
};

// Where a header field stands (from 1) and how wide it is; a width of 0 is a field this
// rule set's header does not have.
struct HeaderField {
    std::size_t pos = 0;
    std::size_t width = 0;
};

struct HeaderLayout {
    HeaderField ownCall, contestYear, timeZone, category, powerClass, bonusTotal;
    HeaderField transmitters, section;
    std::size_t claimsAt;    // the claims in index order, `claimWidth` places each
    std::size_t claimWidth;
    bool claimsInUnits;      // the claims stored as their units rather than their points
    std::size_t countersAt;  // the band/mode counters in code order, four places each
};

// What a commit of the PARAMETERS screen must pass, in the order tested; the screen
// shows the first broken one in its help panel.
struct EntryRule {
    enum class Test {
        powerInCategory,         // `powerClass` is refused in the `categories`
        bonusOutsideCategories,  // bonus points are allowed only in the `categories`
        sectionUnknown,          // an own section that is not in the list
    };
    Test test;
    std::string_view powerClass;
    std::string_view categories;
    // The help panel's message: row 17 in plain colours, the refused words over its start
    // blinking, then rows 18 and 19 (row 19 across the panel's frame).
    std::string_view under, refused, second, across;
};

struct RuleSet {
    std::string_view name;  // what --rules takes: "classic", "current"
    // Four characters that never change: the signature at the end of the log header, and
    // the mark of the rule set in the journal and wherever a log leaves the program.
    std::string_view code;
    std::span<const Band> bands;
    std::span<const Mode> modes;
    int startBandMode;  // at start-up and after every load
    std::span<const PowerClass> powerClasses;   // in the order of Right on PARAMETERS
    std::span<const std::string_view> categories;  // likewise
    // The zone labels of PARAMETERS; none when the clock keeps UTC and every time is UTC.
    std::span<const std::string_view> timeZones;
    // The station parameters at start-up, and of a header field that holds nothing: the
    // places in the lists above, and whether the contest year is the clock's.
    std::size_t startPowerClass, startCategory, startTimeZone;
    bool yearFromClock;
    std::span<const BonusClaimRule> bonusClaims;
    // The exchange: the class (transmitters and category) and the section, sent and
    // received with every QSO, and the sections there are. Without it a QSO is its call.
    bool exchange;
    std::span<const std::string_view> sections;
    int mostTransmitters;
    // Whether a call has the shape of a call this rule set's event counts.
    bool (*callShape)(std::string_view call);
    HeaderLayout header;
    std::span<const EntryRule> entryRules;
    // What a QSO keeps beyond its record (its date, exchange and frequency), in a detail
    // record of this many characters beside it; 0 for none.
    std::size_t detailLength;
    // The CONTEST of its Cabrillo entry; none for a rule set whose log cannot make one.
    std::string_view cabrilloContest;

    int bandModeCount() const { return static_cast<int>(bands.size() * modes.size()); }
    int modeCount() const { return static_cast<int>(modes.size()); }
    // The codes run 'A', 'B', ... band by band, the modes in table order on each band.
    char codeOf(int index) const { return static_cast<char>('A' + index); }
    // 0.. for a code of this rule set, -1 for any other character.
    int indexOf(char code) const;
    const Band& bandOf(int index) const { return bands[static_cast<std::size_t>(index / modeCount())]; }
    const Mode& modeOf(int index) const { return modes[static_cast<std::size_t>(index % modeCount())]; }
    bool keepsUtc() const { return timeZones.empty(); }
    int bonusClaimCount() const { return static_cast<int>(bonusClaims.size()); }
    // The multiplier of a power class; 0 for a text that is none of them.
    int multiplierOf(std::string_view powerClass) const;
    bool knowsSection(std::string_view section) const;
};

// The rules of the Field Day the program was first written for, exact to the last byte
// of its files, screens and printouts.
extern const RuleSet classicRules;
// Today's Field Day: 6 m and 2 m, digital modes, the exchange, UTC and today's bonuses.
extern const RuleSet currentRules;

// Every rule set, the classic one first.
std::span<const RuleSet* const> ruleSets();
// The rule set of a --rules name or of a code; nothing for one no rule set has.
const RuleSet* ruleSetNamed(std::string_view name);
const RuleSet* ruleSetOfCode(std::string_view code);

}  // namespace qx0z
