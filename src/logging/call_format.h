// The call-sign check before a lookup: the refusal message it leaves in the LOG screen's
// message box. The rule itself is log/call_sign_rule.h.
#pragma once

#include <string_view>

#include "log/call_sign_rule.h"
#include "ui/system.h"

namespace qx0z {

// The check as the LOG screen runs it: true when the call may be looked up; otherwise
// the message blinks in the message box and tuneWarning sounds.
bool checkCallFormat(System& sys, std::string_view call);

}  // namespace qx0z
