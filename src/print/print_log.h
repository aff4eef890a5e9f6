// PRINT LOG: sort a copy of the log and print it.
#pragma once

#include "log/record_sort.h"
#include "ui/next.h"
#include "ui/system.h"

namespace qx0z {

// Makes `printCopy`, runs the PRINT LOG screen under the printer handler, which shows
// its report and brings the screen back after a failure, and ends at the main menu.
Next printLog(System& sys);

// The PRINT LOG screen loop; returns through MAIN MENU or Esc, `printCopy` emptied.
void printLogScreen(System& sys, bool& needsSort);

// Sorts `printCopy` in place with Esc looked for after every comparison; an abort
// leaves `needsSort` set.
SortOutcome sortPrintCopy(System& sys, bool& needsSort);

}  // namespace qx0z
