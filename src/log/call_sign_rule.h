// The shape of a call sign the event accepts, as a pure rule: the LOG screen refuses a
// call by it before the lookup, and the check of a log file refuses the same calls.
#pragma once

#include <string_view>

namespace qx0z {

enum class CallVerdict { accepted, formatWrong, ownCall };

// US blocks A, K, N, W; the Canadian two-letter prefixes; 4U; one district digit; at most
// three suffix letters; at most one "/" from position 5 on, never last; and never the
// station's own call (an empty own call matches none).
CallVerdict callFormatVerdict(std::string_view call, std::string_view ownCall);

// The words of a refusal: "CALL FORMAT WRONG", "NOT YOUR OWN CALL"; empty for accepted.
std::string_view refusalText(CallVerdict verdict);

}  // namespace qx0z
