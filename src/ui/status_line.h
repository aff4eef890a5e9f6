// Row 25 and the panel: parts of the program (the journal, PRINT LOG, the club, the radio)
// set a group of facts in a slot of their own, for good or for a time. Row 25 shows as
// many of them as fit, the groups with the most urgent facts first, each fact whole in one
// of its forms; the panel beside the screen (with --club or --rig, in a terminal wide
// enough) shows every fact at length. Where nothing is set, row 25 shows the screen's own
// cells.
#pragma once

#include <span>
#include <vector>

#include "ui/status_state.h"
#include "ui/system.h"

namespace qx0z {

void setStatus(System& sys, StatusSlot slot, StatusGroup group);
// As setStatus, for `seconds` on the program's clock: the waits for keys end when the
// time is over, and the group goes (see expireStatuses).
void setStatusFor(System& sys, StatusSlot slot, StatusGroup group, double seconds);
void clearStatus(System& sys, StatusSlot slot);
// The seconds until the first group set for a time is over; negative when none is set.
double statusSecondsLeft(System& sys);
// Clears every group whose time is over, or whose start the clock has gone back past
// (midnight, or the clock set on PARAMETERS); and draws the panel again in the colours of
// a display mode chosen since.
void expireStatuses(System& sys);
// The group of `slot` as one text; empty text when nothing is set.
StatusState statusOf(const System& sys, StatusSlot slot);
// From now on the panel stands beside the screen where the terminal has room for it.
void showStatusPanel(System& sys);

// Row 25 of `width` cells from the groups, by slot. A fact that does not fit in its
// longest form takes a shorter one, the plain facts before the others, the least urgent
// first; then the facts that are not urgent go, the least urgent first, so that the
// urgent ones stand whole. Only urgent facts too many for the width together lose the
// least urgent of them; a single fact longer than the width is cut.
std::vector<StatusCell> composeStatusRow(std::span<const StatusGroup> groups, int width);
// The panel of at most `rows` lines from the groups: every fact's lines, the most urgent
// first, those of facts that are not plain in the warning colours; a last line counts
// the lines left out.
Panel composeStatusPanel(std::span<const StatusGroup> groups, const PanelColours& colours, int rows);

}  // namespace qx0z
