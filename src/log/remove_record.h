// Removing one QSO record from the log text, and the counter that goes with it.
#pragma once

#include <cstddef>

#include "log/log_text.h"

namespace qx0z {

// Removes the record that begins at position p. The records behind it move forward one
// place with their codes, calls and times, but the number fields stay where they are, so
// each moved record takes the number of its new place and the numbers keep running
// without a gap. False, and nothing changed, when no whole record begins at p.
bool removeQsoRecord(LogText& text, std::size_t p);

// One QSO of `code` fewer: its counter goes down by one but never below 0, and the total
// is recomputed. A code outside A..P changes no counter.
void uncountQso(QsoLog& log, char code);

}  // namespace qx0z
