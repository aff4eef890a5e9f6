// --rules and the refusals that go with it.
#include "app/rules_option.h"

#include "log/journal_entries.h"

namespace qx0z {

const RuleSet* rulesOfOption(const PlatformOptions& options, std::FILE* err) {
    if (options.rules.empty()) return &classicRules;
    const RuleSet* rules = ruleSetNamed(options.rules);
    if (rules == nullptr) {
        std::string names;
        for (const RuleSet* r : ruleSets()) names += (names.empty() ? "" : " or ") + std::string(r->name);
        std::fprintf(err, "qx0z: --rules takes %s, not '%s'\nTry 'qx0z --help' for the options.\n", names.c_str(),
                     options.rules.c_str());
        return nullptr;
    }
    // The club's messages name no rule set yet: a station of other rules would share QSOs
    // that the others read by the classic table.
    if (rules != &classicRules && !options.clubUrls.empty()) {
        std::fprintf(err, "qx0z: --club goes with the classic rules only, not yet with --rules=%s\n",
                     std::string(rules->name).c_str());
        return nullptr;
    }
    return rules;
}

bool refusesJournalOfOtherRules(std::string_view bytes, const RuleSet& rules, const std::string& folder,
                                std::FILE* err) {
    journal::Decoded decoded = journal::decode(bytes);
    if (!journal::holdsChanges(decoded.entries)) return false;
    const RuleSet* theirs = journal::ruleSetOfJournal(decoded.entries);
    if (theirs == &rules) return false;
    if (theirs == nullptr) {
        std::fprintf(err, "qx0z: the journal in %s holds a log of rules this program does not know; it is left as it is\n",
                     folder.c_str());
    } else {
        std::fprintf(err,
                     "qx0z: the journal in %s holds a log of the %s rules: start qx0z there with --rules=%s to go "
                     "on with it\n",
                     folder.c_str(), std::string(theirs->name).c_str(), std::string(theirs->name).c_str());
    }
    return true;
}

}  // namespace qx0z
