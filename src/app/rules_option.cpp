// --rules and the refusals that go with it.
#include "app/rules_option.h"

#include "log/journal_entries.h"

namespace qx0z {

RulesChoice rulesOfOption(const PlatformOptions& options) {
    if (options.rules.empty()) return {&classicRules, {}};
    const RuleSet* rules = ruleSetNamed(options.rules);
    if (rules == nullptr) {
        std::string names;
        for (const RuleSet* r : ruleSets()) names += (names.empty() ? "" : " or ") + std::string(r->name);
        return {nullptr, "--rules takes " + names + ", not '" + options.rules + "'"};
    }
    return {rules, {}};
}

std::optional<JournalRefusal> journalOfOtherRules(std::string_view bytes, const RuleSet& rules,
                                                  const std::string& folder) {
    journal::Decoded decoded = journal::decode(bytes);
    if (!journal::holdsChanges(decoded.entries)) return std::nullopt;
    const RuleSet* theirs = journal::ruleSetOfJournal(decoded.entries);
    if (theirs == &rules) return std::nullopt;
    if (theirs == nullptr)
        return JournalRefusal{"the journal in " + folder + " holds a log of rules this program does not know",
                              "start it in another folder"};
    std::string name(theirs->name);
    return JournalRefusal{"the journal in " + folder + " holds a log of the " + name + " rules",
                          "start qx0z there with --rules=" + name + " to go on with it"};
}

}  // namespace qx0z
