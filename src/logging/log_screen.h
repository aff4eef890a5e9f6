// The LOG screen: QSO entry with the dupe check, and the band/mode selection.
#pragma once

#include "log/entry_summary.h"  // claimedScore, shared with the entry summary
#include "ui/next.h"
#include "ui/system.h"

namespace qx0z {

// Draws the LOG screen and runs QSO entry until F1, F2 or F3.
Next runLogScreen(System& sys);
// SELECT BAND/MODE; ends at the LOG screen.
Next selectBandMode(System& sys);

// Makes band/mode `index` (0 for A to 15 for P) the one of the next QSOs and of the
// marker, as Enter on SELECT BAND/MODE does. A band/mode of the radio still waiting is
// dropped: this choice came after it.
void takeBandMode(System& sys, int index);

// What ended QSO entry.
enum class LogScreenChoice { save = 1, bandMode = 2, logOptions = 3 };

// The key loop of the LOG screen, on a screen that drawLogScreen has drawn.
LogScreenChoice enterQsos(System& sys);

// The whole LOG screen from scratch, and the parts that change after a logged QSO.
void drawLogScreen(System& sys);
void showBandModeCounts(System& sys);
void showQsoTotal(System& sys);
void showClaimedScore(System& sys);
void showRecentQsos(System& sys);

// The count of each band/mode above 0, in its grid cell, in the current colours: SSB in
// `ssbRow`, CW two rows lower, right-aligned on column 9 + 4 x band.
void writeBandModeCountCells(System& sys, int ssbRow);

}  // namespace qx0z
