// Composing the status line from its slots and handing it to the platform.
#include "ui/status_line.h"

#include <algorithm>
#include <utility>

namespace qx0z {

StatusRow composeStatusRow(const StatusState* const* states, int count) {
    StatusRow row{};
    int col = 0;
    for (int i = 0; i < count; ++i) {
        const StatusState* state = states[i];
        if (state == nullptr || state->text.empty()) continue;
        if (col > 0) ++col;  // the blank between two states shows the screen's own cell
        bool own = state->fg != screenColours && state->bg != screenColours;
        StatusCell cell{' ', own ? StatusCell::Look::own : StatusCell::Look::screenColours,
                        static_cast<std::uint8_t>(own ? state->fg & 15 : 7),
                        static_cast<std::uint8_t>(own ? state->bg & 7 : 0)};
        for (char c : state->text) {
            if (col >= screenColumns) return row;
            cell.ch = static_cast<unsigned char>(c);
            row[col++] = cell;
        }
    }
    return row;
}

namespace {

void publish(System& sys) {
    const StatusState* states[statusSlotCount];
    for (int i = 0; i < statusSlotCount; ++i) states[i] = &sys.statusStates[i];
    sys.platform.setStatusRow(composeStatusRow(states, statusSlotCount));
}

}  // namespace

void setStatus(System& sys, StatusSlot slot, StatusState state) {
    sys.statusTimers[static_cast<int>(slot)] = StatusTimer{};
    StatusState& held = sys.statusStates[static_cast<int>(slot)];
    if (held == state) return;
    held = std::move(state);
    publish(sys);
}

void setStatusFor(System& sys, StatusSlot slot, StatusState state, double seconds) {
    setStatus(sys, slot, std::move(state));
    sys.statusTimers[static_cast<int>(slot)] = StatusTimer{sys.platform.clock.secondsSinceMidnight(), seconds};
}

void clearStatus(System& sys, StatusSlot slot) { setStatus(sys, slot, StatusState{}); }

double statusSecondsLeft(System& sys) {
    double now = sys.platform.clock.secondsSinceMidnight();
    double first = -1;
    for (const StatusTimer& timer : sys.statusTimers) {
        if (timer.seconds < 0) continue;
        double left = std::max(0.0, timer.since + timer.seconds - now);
        if (first < 0 || left < first) first = left;
    }
    return first;
}

void expireStatuses(System& sys) {
    double now = sys.platform.clock.secondsSinceMidnight();
    for (int i = 0; i < statusSlotCount; ++i) {
        const StatusTimer& timer = sys.statusTimers[i];
        if (timer.seconds >= 0 && (now - timer.since >= timer.seconds || now < timer.since))
            clearStatus(sys, static_cast<StatusSlot>(i));
    }
}

const StatusState& statusOf(const System& sys, StatusSlot slot) { return sys.statusStates[static_cast<int>(slot)]; }

}  // namespace qx0z
