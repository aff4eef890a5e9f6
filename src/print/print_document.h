// The printed log: heading lines with page numbers, the summary with the table of
// band/modes, and one section of packed call signs per band/mode, sent to the printer
// as CP437 lines ended by CR LF.
#pragma once

#include <string>

#include "ui/system.h"

namespace qx0z {

enum class PrintOutcome { completed, aborted };

// Prints `printCopy` in its order with the counters and station parameters; recomputes
// `qsoTotal`. Esc is looked for between the parts of the document, never inside one
// section's calls; an aborted document gets no closing form feed.
PrintOutcome printLogDocument(System& sys);

// The title of every page: own call, year and the quoted "FIELD DAY LOG".
std::string printTitle(const StationParameters& params);

}  // namespace qx0z
