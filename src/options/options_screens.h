// The screens behind LOG OPTIONS, for its dispatcher.
#pragma once

#include "ui/system.h"

namespace qx0z {

// The menu's result; each item's number is the digit in front of it.
enum class LogOption { returnToLog = 1, qsoRates, viewQsos, deleteQso, logCapacity, mainMenu };

// What VIEW QSOs and DELETE QSO ask for when they end.
enum class ListingRequest { logScreen = 0, otherListing = 1 };

LogOption logOptionsMenu(System& sys);
void showQsoRates(System& sys);
ListingRequest viewQsos(System& sys);
ListingRequest deleteQso(System& sys);
void showLogCapacity(System& sys);

}  // namespace qx0z
