// Start-up values of the state and the text-storage account.
#include "ui/system.h"

#include <vector>

namespace qx0z {

System::System(Platform& p) : platform(p), colourScheme(colourSchemeFor(displayBW)) {
    log.logText = makeEmptyLogText();
}

std::uint32_t freeTextSpace(const System& sys) {
    std::uint64_t held = sys.log.logText.size() + sys.printCopy.size();
    std::uint64_t budget = sys.platform.textStorageBudget;
    return held >= budget ? 0 : static_cast<std::uint32_t>(budget - held);
}

void applyDisplayMode(System& sys) { sys.colourScheme = colourSchemeFor(sys.displayMode); }

Listening::Listening(System& sys, StateListener& listener) : sys_(sys), listener_(listener) {
    sys_.listeners.push_back(&listener_);
}

Listening::~Listening() { std::erase(sys_.listeners, &listener_); }

}  // namespace qx0z
