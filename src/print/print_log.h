// PRINT LOG: sort a copy of the log and print it.
#pragma once

#include "ui/next.h"
#include "ui/system.h"

namespace qx0z {

// Ends at the main menu.
Next printLog(System& sys);

}  // namespace qx0z
