// LIST OF LOG FILES: the names of the log files in the current directory and the free
// space, shown until a key.
#pragma once

#include "ui/system.h"

namespace qx0z {

// The whole screen; the caller redraws its dialog afterwards.
void showLogFileList(System& sys);

}  // namespace qx0z
