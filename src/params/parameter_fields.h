// Inside the PARAMETERS screen: its working state, the table of its 16 fields with their
// key handlers, the bonus displays and the two entry rules of a commit.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "log/station_parameters.h"
#include "ui/system.h"

namespace qx0z {

// The fields in the order that Down and Enter walk them; a claim's field is
// firstClaimField + its BonusClaim index.
enum ParameterField : int {
    callField,
    yearField,
    timeField,
    timeZoneField,
    categoryField,
    powerField,
    firstClaimField,
    parameterFieldCount = firstClaimField + bonusClaimCount,
};

// What the screen holds while it runs; nothing of it outlives an Esc.
struct ParametersEditor {
    System& sys;
    StationParameters work;  // work.bonusTotal is the working total
    bool clockBeingSet = false;
    std::string newClockTime = {};  // "HH:MM:00" once clockBeingSet
    int field = callField;
};

// The two lines of the help panel and the arrows drawn over them (row 0: no arrow).
struct HelpLines {
    struct Arrow {
        int row = 0;
        int col = 0;
        std::string_view glyph;
    };
    std::string_view top;     // row 17, column 4
    std::string_view bottom;  // row 18, column 4
    std::array<Arrow, 2> arrows{};
};

struct FieldEntry;
// Takes the key (true) or leaves it to the keys that every field shares (false).
using FieldHandler = bool (*)(ParametersEditor&, const FieldEntry&, const std::string& key);

struct FieldEntry {
    int row;
    int valueCol;  // CALL: the column of its last character
    int markerCol;
    const HelpLines* help;
    const HelpLines* clockHelp = nullptr;  // TIME once the clock is being set
    FieldHandler handle;
    // Writes the field's value; null for TIME, which the key loop keeps current.
    void (*show)(ParametersEditor&, const FieldEntry&);
    bool upperCaseKeys = false;
    // Runs at the start of every pass of the key loop while the field is current.
    void (*beforeKey)(ParametersEditor&) = nullptr;
    // The text a cycle field edits and the values Left and Right walk through.
    std::string StationParameters::*text = nullptr;
    std::span<const std::string_view> cycle{};
    int claim = -1;  // BonusClaim index of a claim field
};

extern const std::array<FieldEntry, parameterFieldCount> parameterFields;

// The field's help lines and its blinking marker; the field becomes current.
void enterField(ParametersEditor& ed, int field);
// Blanks the current field's marker.
void eraseMarker(ParametersEditor& ed);
// The help panel's lower rows as they stand between rule messages.
void drawPanelFoot(System& sys);
// HH:MM:SS of the clock at row 12, column 10.
void writeRunningTime(ParametersEditor& ed);
// Waits for a key; while the clock runs on the screen, no longer than to its next second.
void idleUnderRunningTime(ParametersEditor& ed);
// Working total := the ten working claims; written under "BONUS POINTS".
void showBonusTotal(ParametersEditor& ed);
// # MESSAGES as a count of messages on row 18.
void showMessageCount(ParametersEditor& ed);

// Nothing when both rules are met; otherwise the message of the first broken rule has
// been shown and answered, and the result is the field where editing goes on.
std::optional<int> checkEntryRules(ParametersEditor& ed);

}  // namespace qx0z
