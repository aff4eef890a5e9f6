// The rules a commit must pass, their messages in the help panel, and the field where
// editing goes on after each. The rules themselves are the rule set's.
#include "params/parameter_fields.h"
#include "platform/cp437.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

bool contains(std::string_view letters, const std::string& category) {
    return category.size() == 1 && letters.find(category[0]) != std::string_view::npos;
}

bool broken(const EntryRule& rule, const RuleSet& rules, const StationParameters& work) {
    switch (rule.test) {
    case EntryRule::Test::powerInCategory:
        return work.powerClass == rule.powerClass && contains(rule.categories, work.category);
    case EntryRule::Test::bonusOutsideCategories:
        return work.bonusTotal > 0 && !contains(rule.categories, work.category);
    case EntryRule::Test::sectionUnknown: return !work.section.empty() && !rules.knowsSection(work.section);
    }
    return false;
}

// The working total is the sum of the claims, so a total above 0 has a claim that is not 0.
int firstClaimedField(const RuleSet& rules, const StationParameters& work) {
    for (int claim = 0; claim < rules.bonusClaimCount(); ++claim)
        if (work.bonusClaims[static_cast<std::size_t>(claim)] != 0) return firstClaimField + claim;
    return firstClaimField;
}

int goOnAt(const EntryRule& rule, const RuleSet& rules, const StationParameters& work) {
    switch (rule.test) {
    case EntryRule::Test::powerInCategory: return powerField;
    case EntryRule::Test::bonusOutsideCategories: return firstClaimedField(rules, work);
    case EntryRule::Test::sectionUnknown: return sectionField;
    }
    return callField;
}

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
    writeAt(sys, 18, 4, rule.second);
    writeAt(sys, 19, 3, rule.across);
    writeAt(sys, 20, 4, "strike any key");
    waitForAnswer(ed);
    drawPanelFoot(sys);
}

}  // namespace

std::optional<int> checkEntryRules(ParametersEditor& ed) {
    // Tested in the rule set's order; only the first broken one is reported.
    for (const EntryRule& rule : ed.sys.rules.entryRules) {
        if (!broken(rule, ed.sys.rules, ed.work)) continue;
        showRuleMessage(ed, rule);
        return goOnAt(rule, ed.sys.rules, ed.work);
    }
    return std::nullopt;
}

}  // namespace qx0z
