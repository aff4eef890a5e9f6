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
// is recomputed. A code of no band/mode (outside A..P) changes no counter.
void uncountQso(QsoLog& log, char code, const RuleSet& rules = classicRules);

// The removal of a QSO from the log: its record as removeQsoRecord removes it, its detail
// record with it (the details belong to their QSOs and move forward with them), and its
// count. False, and nothing changed, when no whole record begins at p.
bool removeQsoAt(QsoLog& log, std::size_t p, const RuleSet& rules);

}  // namespace qx0z
