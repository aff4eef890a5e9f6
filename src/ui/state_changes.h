// The operations that change the program's state. Each one makes the change and writes
// it to the journal (when the platform has one) before it returns, so that whatever a
// screen confirms afterwards is already on the disk. The screens change the state only
// through these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "log/station_parameters.h"
#include "ui/system.h"

namespace qx0z {

// Appends the record for `call` at the program's time (or at `timeOfDay`, "HH:MM:SS",
// read with the date of the detail), and `detail` beside it under a rule set with
// details, and counts it. False, and nothing changed, when the text storage has no room
// for it.
bool recordQso(System& sys, std::string_view call, std::string_view detail = {}, std::string_view timeOfDay = {});
// Removes the record that begins at `position` and uncounts it.
void removeQso(System& sys, std::size_t position);
// Takes `params` (the power multiplier derived from them) and, when given, sets the
// clock to `clockTime` ("HH:MM:SS").
void commitParameters(System& sys, StationParameters params, std::optional<std::string> clockTime);
void chooseBandMode(System& sys, char code, ScreenPos marker);
// Only the mode: the caller applies its colours when it draws with them.
void chooseDisplayMode(System& sys, int mode);
void chooseSound(System& sys, bool on);
// A log file read and checked: it becomes the log, and a new journal begins with it.
void adoptLoadedLog(System& sys, QsoLog log, StationParameters params, std::string name);
// The log was written to the file `name`: a new journal begins with the state as saved.
void noteSaved(System& sys, std::string name);

// For the parts of the program with entries of their own: appends one entry of `kind`
// (a kind number of their own; see log/journal_entries.h) with `payload`. What must
// outlive a new journal goes into System::journalCarry; System::journalReplay hands the
// entries back at the next start.
void appendJournalEntry(System& sys, std::uint8_t kind, std::string_view payload);

}  // namespace qx0z
