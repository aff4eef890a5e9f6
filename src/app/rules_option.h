// The rule set the program runs by, from --rules, and what it refuses under it: a journal
// another rule set wrote.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "log/rule_set.h"
#include "platform/options.h"

namespace qx0z {

// The rule set --rules names (the classic rules without it), or, with none, why the
// options cannot be: an unknown name.
struct RulesChoice {
    const RuleSet* rules = nullptr;
    std::string error;
};
RulesChoice rulesOfOption(const PlatformOptions& options);

inline constexpr int exitJournalOfOtherRules = 1;

// Why the program does not start on the journal `bytes` in `folder`, and what to type
// instead, when it holds changes of another rule set than `rules`; nothing when it may.
// The journal is left as it is either way.
struct JournalRefusal {
    std::string why, instead;
};
std::optional<JournalRefusal> journalOfOtherRules(std::string_view bytes, const RuleSet& rules,
                                                  const std::string& folder);

}  // namespace qx0z
