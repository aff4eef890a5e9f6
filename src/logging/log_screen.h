// The LOG screen: QSO entry with the dupe check, and the band/mode selection.
#pragma once

#include "ui/next.h"
#include "ui/system.h"

namespace qx0z {

// Draws the LOG screen and runs QSO entry until F1, F2 or F3.
Next runLogScreen(System& sys);
// SELECT BAND/MODE; ends at the LOG screen.
Next selectBandMode(System& sys);

}  // namespace qx0z
