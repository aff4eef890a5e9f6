// The program's status line on row 25: parts of the program (the journal, PRINT LOG, the
// club, the radio) set a one-line state in a slot of their own, for good or for a time,
// and the line shows every state that is set, side by side in slot order, in the colours
// of the screen it stands on unless a state brings its own. Where nothing is set, row 25
// shows the screen's own cells.
#pragma once

#include <string>
#include <string_view>

#include "ui/status_state.h"
#include "ui/system.h"

namespace qx0z {

void setStatus(System& sys, StatusSlot slot, StatusState state);
// As setStatus, for `seconds` on the program's clock: the waits for keys end when the
// time is over, and the state goes (see expireStatuses).
void setStatusFor(System& sys, StatusSlot slot, StatusState state, double seconds);
void clearStatus(System& sys, StatusSlot slot);
// The seconds until the first state set for a time is over; negative when none is set.
double statusSecondsLeft(System& sys);
// Clears every state whose time is over, or whose start the clock has gone back past
// (midnight, or the clock set on PARAMETERS).
void expireStatuses(System& sys);
// The state of `slot`, empty text when none is set.
const StatusState& statusOf(const System& sys, StatusSlot slot);

// The row the states make: each state's text, one empty cell between states.
StatusRow composeStatusRow(const StatusState* const* states, int count);

}  // namespace qx0z
