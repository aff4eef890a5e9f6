// Composing the status line from its slots and handing it to the platform.
#include "ui/status_line.h"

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
    StatusState& held = sys.statusStates[static_cast<int>(slot)];
    if (held == state) return;
    held = std::move(state);
    publish(sys);
}

void clearStatus(System& sys, StatusSlot slot) { setStatus(sys, slot, StatusState{}); }

const StatusState& statusOf(const System& sys, StatusSlot slot) { return sys.statusStates[static_cast<int>(slot)]; }

}  // namespace qx0z
