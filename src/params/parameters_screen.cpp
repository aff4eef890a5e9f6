// The PARAMETERS screen: the frame over the main menu, the key loop that every field
// shares, and the commit of the working copy (with the clock, when it was set).
#include "params/parameters_screen.h"

#include "params/parameter_fields.h"
#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/state_changes.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

constexpr std::string_view lowestYear = "1993";

// Rows 7 to 22 from column 2, and the bottom shadow from column 3. Whatever the frame
// leaves open keeps what the main menu drew.
constexpr std::string_view frame[] = {
    "╔═══════════════════════════════════╗"_cp,  "║            PARAMETERS             ║░"_cp,
    "╟───────────────────────────────────╢░"_cp, "║ CALL·········?     BONUS POINTS   ║░"_cp,
    "║ YEAR······                        ║░"_cp, "║ TIME·····  :     EMERGENCY PWR··N ║░"_cp,
    "║ TIME ZONE··      MEDIA PUB······N ║░"_cp, "║ CATEGORY·····    PUBLIC PLACE···N ║░"_cp,
    "║ POWER···         INFO BOOTH·····N ║░"_cp, "║┌──────────────┐  MESSAGE TO SM··N ║░"_cp,
    "║│              │  WIAW MESSAGE···N ║░"_cp, "║│              │  # MESSAGES·····0 ║░"_cp,
    "║│              │  SATELLITE······N ║░"_cp, "║│              │  NATURAL PWR····N ║░"_cp,
    "║└──────────────┘  PACKET·········N ║░"_cp, "╚═══════════════════════════════════╝░"_cp,
    "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"_cp,
};
constexpr int frameTop = 7;

void drawFrame(System& sys) {
    setBorderColour(sys, pair1);
    setColours(sys, pair2);
    drawBox(sys, frameTop, 2, frame);
}

void commit(ParametersEditor& ed) {
    playTune(ed.sys, Tune::keyAccepted);
    StationParameters params = ed.sys.stationParameters;
    params.ownCall = ed.work.ownCall;
    params.contestYear = ed.work.contestYear;
    params.timeZone = ed.work.timeZone;
    params.category = ed.work.category;
    params.powerClass = ed.work.powerClass;
    params.bonusClaims = ed.work.bonusClaims;
    params.bonusTotal = ed.work.bonusTotal;
    commitParameters(ed.sys, std::move(params),
                     ed.clockBeingSet ? std::optional<std::string>(ed.newClockTime) : std::nullopt);
}

// One pass per poll: the field sees the key first, then the keys every field shares.
Next runKeyLoop(ParametersEditor& ed) {
    System& sys = ed.sys;
    for (;;) {
        const FieldEntry& field = parameterFields[static_cast<std::size_t>(ed.field)];
        if (field.beforeKey) field.beforeKey(ed);
        std::string key = readKey(sys);
        if (field.upperCaseKeys) key = keys::upperCase(key);
        // The clock on the screen runs until the operator starts setting it.
        if (!ed.clockBeingSet) writeRunningTime(ed);
        if (key.empty()) {
            idleUnderRunningTime(ed);
            continue;
        }
        if (field.handle(ed, field, key)) continue;
        if (key == keys::Up) {
            eraseMarker(ed);
            enterField(ed, (ed.field + parameterFieldCount - 1) % parameterFieldCount);
        } else if (key == keys::Down || key == keys::Enter) {
            eraseMarker(ed);
            enterField(ed, (ed.field + 1) % parameterFieldCount);
        } else if (key == keys::F1) {
            eraseMarker(ed);
            if (auto goOnAt = checkEntryRules(ed)) {
                enterField(ed, *goOnAt);
                continue;
            }
            commit(ed);
            return Next::mainMenu;
        } else if (key == keys::Esc) {
            return Next::mainMenu;
        } else {
            playTune(sys, Tune::keyRejected);
        }
    }
}

}  // namespace

Next editStationParameters(System& sys) {
    drawFrame(sys);
    ParametersEditor ed{.sys = sys, .work = sys.stationParameters};
    if (ed.work.contestYear < lowestYear) ed.work.contestYear = lowestYear;
    showBonusTotal(ed);
    for (const FieldEntry& field : parameterFields)
        if (field.show) field.show(ed, field);
    drawPanelFoot(sys);
    flushKeys(sys);
    enterField(ed, callField);
    return runKeyLoop(ed);
}

}  // namespace qx0z
