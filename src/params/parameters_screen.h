// The PARAMETERS screen: the station's own data, edited on a working copy.
#pragma once

#include "ui/next.h"
#include "ui/system.h"

namespace qx0z {

// Returns to the main menu after F1 (committed) or Esc (dropped).
Next editStationParameters(System& sys);

}  // namespace qx0z
