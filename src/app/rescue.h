// Keeping the log when the terminal goes away or the machine shuts down: the log in
// memory is written to a new RESCUEnn.FDD file in the current directory.
#pragma once

#include <optional>
#include <string>

#include "ui/system.h"

namespace qx0z {

// Whether there is anything to keep: a QSO, or a station parameter that differs from
// its start-up value.
bool holdsWork(const System& sys);

// Writes the log, its header brought up to date, to the first free name of RESCUE01 to
// RESCUE99 (".FDD" added), never over an existing file. The name written, or nothing
// when no file could be written.
std::optional<std::string> writeRescueFile(System& sys);
// The same on another file system (a folder of the user's own, when the current
// directory cannot be written).
std::optional<std::string> writeRescueFile(System& sys, FileSystem& files);

}  // namespace qx0z
