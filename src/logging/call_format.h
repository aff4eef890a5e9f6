// The call-sign check before a lookup: the shape rule as a pure function, and the
// refusal message it leaves in the LOG screen's message box.
#pragma once

#include <string_view>

#include "ui/system.h"

namespace qx0z {

enum class CallVerdict { accepted, formatWrong, ownCall };

// The rule alone: US blocks A, K, N, W; the Canadian two-letter prefixes; 4U; one district
// digit; at most three suffix letters; at most one "/" from position 5 on, never last;
// and never the station's own call.
CallVerdict callFormatVerdict(std::string_view call, std::string_view ownCall);

// The check as the LOG screen runs it: true when the call may be looked up; otherwise
// the message blinks in the message box and tuneWarning sounds.
bool checkCallFormat(System& sys, std::string_view call);

}  // namespace qx0z
