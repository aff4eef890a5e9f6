// The operations that change the program's state. Each one makes the change, tells the
// listeners what changed (ui/state_listener.h), and writes the change to the journal
// (when the platform has one) together with whatever entries the listeners add, in one
// write, before it returns: whatever a screen confirms afterwards is already on the disk.
// The screens and the start-up change the state only through these.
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

// A log rebuilt from the club's stream, for a station that had no journal to recover: it
// becomes the log with `params`, on the band/mode of its newest QSO, with nothing saved
// of it yet; a new journal begins with it.
void restoreLog(System& sys, QsoLog log, StationParameters params);
// The start-up has put the state in place: the listeners take it as it stands.
void noteStarted(System& sys);

// For a listener's entries that need no sync of their own (a lost one costs only work
// done again): appended now, on the disk with the next synced write at the latest.
void appendJournalLater(System& sys, std::string_view entries);
// For a listener's entries that must be on the disk before it acts on them, outside any
// change of the state: appended and synced now.
void appendJournalNow(System& sys, std::string_view entries);

}  // namespace qx0z
