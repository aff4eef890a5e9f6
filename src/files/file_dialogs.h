// The LOAD FILE and SAVE FILE dialogs and the list of log files.
#pragma once

#include "ui/next.h"
#include "ui/system.h"

namespace qx0z {

Next runLoadDialog(System& sys);  // ends at the main menu
Next runSaveDialog(System& sys);  // ends at the LOG screen

}  // namespace qx0z
