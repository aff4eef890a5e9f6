// Start-up values of the state and the text-storage account.
#include "ui/system.h"

#include <vector>

namespace qx0z {

System::System(Platform& p, const RuleSet& r) : platform(p), rules(r), colourScheme(colourSchemeFor(displayBW)) {
    startAfresh(*this);
}

void startAfresh(System& sys) {
    const RuleSet& rules = sys.rules;
    sys.startupParameters = startupParameters(rules, leadingNumber(std::string_view(sys.platform.date()).substr(0, 4)));
    sys.stationParameters = sys.startupParameters;
    sys.log = QsoLog{};
    sys.log.logText = makeEmptyLogText(rules);
    sys.log.currentBandMode = rules.codeOf(rules.startBandMode);
    sys.log.bandModeMarker = bandModePosition(rules.startBandMode, rules);
}

std::uint32_t freeTextSpace(const System& sys) {
    std::uint64_t held = sys.log.logText.size() + sys.log.details.size() + sys.printCopy.size();
    std::uint64_t budget = sys.platform.textStorageBudget;
    return held >= budget ? 0 : static_cast<std::uint32_t>(budget - held);
}

void applyDisplayMode(System& sys) { sys.colourScheme = colourSchemeFor(sys.displayMode); }

Listening::Listening(System& sys, StateListener& listener) : sys_(sys), listener_(listener) {
    sys_.listeners.push_back(&listener_);
}

Listening::~Listening() { std::erase(sys_.listeners, &listener_); }

}  // namespace qx0z
