// The two rules a commit must pass, their messages in the help panel, and the field
// where editing goes on after each.
#include "params/parameter_fields.h"
#include "platform/cp437.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

bool lowPowerInCategoryD(const StationParameters& work) {
    return work.powerClass == "5W-BAT" && work.category == "D";
}

bool bonusOutsideCategoriesAB(const StationParameters& work) {
    return work.bonusTotal > 0 && work.category != "A" && work.category != "B";
}

int powerFieldOf(const StationParameters&) { return powerField; }

// The working total is the sum of the claims, so a total above 0 has a claim that is not 0.
int firstClaimedField(const StationParameters& work) {
    for (int claim = 0; claim < bonusClaimCount; ++claim)
        if (work.bonusClaims[claim] != 0) return firstClaimField + claim;
    return firstClaimField;
}

struct EntryRule {
    bool (*broken)(const StationParameters&);
    std::string_view under;     // row 17 before the refused words, in plain colours
    std::string_view refused;   // row 17, blinking
    std::string_view category;  // row 19, across the panel
    int (*goOnAt)(const StationParameters&);
};

// Tested in this order; only the first broken one is reported.
const EntryRule entryRules[] = {
    {lowPowerInCategoryD, "        power ", " 5W-BAT", "│ category \"D\" │"_cp, powerFieldOf},
    {bonusOutsideCategoriesAB, "", " BONUS POINTS ", "│category \"C-E\"│"_cp, firstClaimedField},
};

// Any key ends the message; the clock on the screen keeps running meanwhile.
void waitForAnswer(ParametersEditor& ed) {
    while (readKey(ed.sys).empty()) {
        if (!ed.clockBeingSet) writeRunningTime(ed);
        idleUnderRunningTime(ed);
    }
}

void showRuleMessage(ParametersEditor& ed, const EntryRule& rule) {
    System& sys = ed.sys;
    playTune(sys, Tune::keyRejected);
    if (!rule.under.empty()) writeAt(sys, 17, 4, rule.under);
    setColours(sys, pair2, Look::blink);
    writeAt(sys, 17, 4, rule.refused);
    setColours(sys, pair2);
    writeAt(sys, 18, 4, "not allowed in");
    writeAt(sys, 19, 3, rule.category);
    writeAt(sys, 20, 4, "strike any key");
    waitForAnswer(ed);
    drawPanelFoot(sys);
}

}  // namespace

std::optional<int> checkEntryRules(ParametersEditor& ed) {
    for (const EntryRule& rule : entryRules) {
        if (!rule.broken(ed.work)) continue;
        showRuleMessage(ed, rule);
        return rule.goOnAt(ed.work);
    }
    return std::nullopt;
}

}  // namespace qx0z
