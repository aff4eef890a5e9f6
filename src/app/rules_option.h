// The rule set the program runs by, from --rules, and what it refuses under it: a club,
// until the club's messages carry the rule set, and a journal another rule set wrote.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "log/rule_set.h"
#include "platform/options.h"

namespace qx0z {

// The rule set --rules names (the classic rules without it), or nothing after a line on
// `err` that says why: an unknown name, or a club under other rules than the classic.
const RuleSet* rulesOfOption(const PlatformOptions& options, std::FILE* err);

// Whether the journal `bytes` holds changes of another rule set than `rules`; if so a
// line on `err` names the --rules that goes on with it. The journal is left as it is.
bool refusesJournalOfOtherRules(std::string_view bytes, const RuleSet& rules, const std::string& folder,
                                std::FILE* err);

}  // namespace qx0z
