// Inside the PARAMETERS screen: its working state, the table of its fields with their key
// handlers, the bonus displays and the entry rules of a commit. The fields come from the
// rule set: six on the left (the zone and category, or the class and section of an
// exchange), then one per bonus claim on the right, ten to a page.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/station_parameters.h"
#include "ui/system.h"

namespace qx0z {

// The places of the fields in the order that Down and Enter walk them; a claim's field
// is firstClaimField + its index in the rule set's claims.
enum ParameterField : int {
    callField,
    yearField,
    timeField,
    timeZoneField,
    categoryField,
    powerField,
    firstClaimField,
    // Under a rule set with an exchange the zone's and the category's places hold these.
    classField = timeZoneField,
    sectionField = categoryField,
};

// The bonus claims on one page of the right column.
inline constexpr int claimsPerPage = 10;

// The two lines of the help panel and the arrows drawn over them (row 0: no arrow).
struct HelpLines {
    struct Arrow {
        int row = 0;
        int col = 0;
        std::string_view glyph;
    };
    std::string top;     // row 17, column 4
    std::string bottom;  // row 18, column 4
    std::array<Arrow, 2> arrows{};
};

struct FieldEntry;
struct ParametersEditor;
// Takes the key (true) or leaves it to the keys that every field shares (false).
using FieldHandler = bool (*)(ParametersEditor&, const FieldEntry&, const std::string& key);

struct FieldEntry {
    int row;
    int valueCol;  // CALL, CLASS, SECTION: the column of its last character
    int markerCol;
    HelpLines help;
    std::optional<HelpLines> clockHelp = std::nullopt;  // TIME once the clock is being set
    FieldHandler handle;
    // Writes the field's value; null for TIME, which the key loop keeps current.
    void (*show)(ParametersEditor&, const FieldEntry&);
    bool upperCaseKeys = false;
    // Runs at the start of every pass of the key loop while the field is current.
    void (*beforeKey)(ParametersEditor&, const FieldEntry&) = nullptr;
    // The text a cycle field edits and the values Left and Right walk through.
    std::string StationParameters::*text = nullptr;
    std::vector<std::string_view> cycle{};
    int claim = -1;  // the claim's index of a claim field
    // The page of the right column the field stands on.
    int page() const { return claim < 0 ? -1 : claim / claimsPerPage; }
};

// The fields of the PARAMETERS screen under `rules`, in the order of Down.
std::vector<FieldEntry> parameterFieldsFor(const RuleSet& rules);

// What the screen holds while it runs; nothing of it outlives an Esc.
struct ParametersEditor {
    System& sys;
    StationParameters work;  // work.bonusTotal is the working total
    std::vector<FieldEntry> fields = parameterFieldsFor(sys.rules);
    bool clockBeingSet = false;
    std::string newClockTime = {};  // "HH:MM:00" once clockBeingSet
    int field = callField;
    int page = 0;  // of the bonus claims shown
    const FieldEntry& current() const { return fields[static_cast<std::size_t>(field)]; }
    int fieldCount() const { return static_cast<int>(fields.size()); }
};

// Rows 7 to 22 of the screen from column 2, with the bonus claims of `page`, and the
// bottom shadow from column 3.
std::vector<std::string> parametersFrame(const RuleSet& rules, int page);
// The right column's claims of `page`, their values and the page's mark, in place.
void drawBonusPage(ParametersEditor& ed, int page);

// The field's help lines and its blinking marker; the field becomes current. A claim on
// another page brings that page.
void enterField(ParametersEditor& ed, int field);
// Blanks the current field's marker.
void eraseMarker(ParametersEditor& ed);
// The help panel's lower rows as they stand between rule messages.
void drawPanelFoot(System& sys);
// HH:MM:SS of the clock at row 12, column 10.
void writeRunningTime(ParametersEditor& ed);
// Waits for a key; while the clock runs on the screen, no longer than to its next second.
void idleUnderRunningTime(ParametersEditor& ed);
// Working total := the working claims; written under "BONUS POINTS".
void showBonusTotal(ParametersEditor& ed);
// A counted claim (# MESSAGES) as its count on its row.
void showClaimCount(ParametersEditor& ed, const FieldEntry& f);

// Nothing when every rule is met; otherwise the message of the first broken rule has been
// shown and answered, and the result is the field where editing goes on.
std::optional<int> checkEntryRules(ParametersEditor& ed);

}  // namespace qx0z
