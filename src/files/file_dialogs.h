// The LOAD FILE and SAVE FILE dialogs and the list of log files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/next.h"
#include "ui/system.h"

namespace qx0z {

Next runLoadDialog(System& sys);  // ends at the main menu
// LOAD FILE with `name` typed and confirmed: the log named when the program starts, over
// a log with nothing to lose. Loaded, it goes on to the main menu at once; a failure is
// reported in the dialog, whose editor then goes on with the name.
Next loadNamedLog(System& sys, const std::string& name);
// The name of a log file given on the command line as LOAD FILE would take it typed:
// capitals, up to 22 letters, digits, ":" and "\"; a trailing ".FDD" in any case is the
// extension. Nothing when the dialog could not take it.
std::optional<std::string> logNameFromArgument(std::string_view argument);
Next runSaveDialog(System& sys);  // ends at the LOG screen

}  // namespace qx0z
