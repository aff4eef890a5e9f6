// LOG OPTIONS: rates, view, delete and capacity.
#pragma once

#include "ui/next.h"
#include "ui/system.h"

namespace qx0z {

// The menu and the function chosen; ends at the LOG screen or the main menu.
Next runLogOptions(System& sys);

}  // namespace qx0z
