// The shape of a call sign the event accepts, as a pure rule: the LOG screen refuses a
// call by it before the lookup, and the check of a log file refuses the same calls.
#pragma once

#include <string_view>

#include "log/rule_set.h"

namespace qx0z {

enum class CallVerdict { accepted, formatWrong, ownCall };

// The shape the rule set's event counts, and never the station's own call (an empty own
// call matches none).
CallVerdict callFormatVerdict(std::string_view call, std::string_view ownCall, const RuleSet& rules = classicRules);

// The classic shape: US blocks A, K, N, W; the Canadian two-letter prefixes; 4U; one
// district digit; at most three suffix letters; at most one "/" from position 5 on,
// never last.
bool classicCallShape(std::string_view call);

// Every country's calls: a prefix of one or two letters, or a digit and one or two
// letters, or a letter and a digit; one district digit; a suffix of one to four letters
// and digits that ends in a letter (G3ZZZ, 4X4AA, 3DA0RS, W100AW). Portable forms add a
// part in front of or behind a "/" (KH6/K1XYZ, VE3ABC/W8, K1ABC/P), at most two of them,
// none empty, of at most four letters and digits each.
bool everyCountryCallShape(std::string_view call);

// The words of a refusal: "CALL FORMAT WRONG", "NOT YOUR OWN CALL"; empty for accepted.
std::string_view refusalText(CallVerdict verdict);

}  // namespace qx0z
