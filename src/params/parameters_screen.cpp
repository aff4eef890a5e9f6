// The PARAMETERS screen: the frame over the main menu, the key loop that every field
// shares, and the commit of the working copy (with the clock, when it was set).
#include "params/parameters_screen.h"

#include <string>
#include <vector>

#include "params/parameter_fields.h"
#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/state_changes.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

constexpr std::string_view lowestYear = "1993";

constexpr int frameTop = 7;

// Whatever the frame leaves open keeps what the main menu drew.
void drawFrame(System& sys) {
    const std::vector<std::string> rows = parametersFrame(sys.rules, 0);
    std::vector<std::string_view> lines(rows.begin(), rows.end());
    setBorderColour(sys, pair1);
    setColours(sys, pair2);
    drawBox(sys, frameTop, 2, lines);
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
    params.transmitters = ed.work.transmitters;
    params.section = ed.work.section;
    commitParameters(ed.sys, std::move(params),
                     ed.clockBeingSet ? std::optional<std::string>(ed.newClockTime) : std::nullopt);
}

// One pass per poll: the field sees the key first, then the keys every field shares.
Next runKeyLoop(ParametersEditor& ed) {
    System& sys = ed.sys;
    const int count = ed.fieldCount();
    for (;;) {
        const FieldEntry& field = ed.current();
        if (field.beforeKey) field.beforeKey(ed, field);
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
            enterField(ed, (ed.field + count - 1) % count);
        } else if (key == keys::Down || key == keys::Enter) {
            eraseMarker(ed);
            enterField(ed, (ed.field + 1) % count);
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
    // The claims of the first page; the others come with their page.
    for (const FieldEntry& field : ed.fields)
        if (field.show && field.page() <= 0) field.show(ed, field);
    drawPanelFoot(sys);
    flushKeys(sys);
    enterField(ed, callField);
    return runKeyLoop(ed);
}

}  // namespace qx0z
