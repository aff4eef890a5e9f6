// The refusal of a typed call on the LOG screen.
#include "logging/call_format.h"

#include "platform/cp437.h"
#include "ui/screen.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

// The message fills the 19 columns of the box: one blank on each side.
void showRefusal(System& sys, CallVerdict verdict) {
    std::string message = " " + std::string(refusalText(verdict)) + " ";
    setColours(sys, pair4);
    writeAt(sys, 15, 16, "├►│"_cp);
    setColours(sys, pair5, Look::blink);
    writeAt(sys, 15, 19, message);
    setColours(sys, pair4);
    playTune(sys, Tune::warning);
}

}  // namespace

bool checkCallFormat(System& sys, std::string_view call) {
    CallVerdict verdict = callFormatVerdict(call, sys.stationParameters.ownCall, sys.rules);
    if (verdict == CallVerdict::accepted) return true;
    showRefusal(sys, verdict);
    return false;
}

}  // namespace qx0z
