// The LOAD FILE and SAVE FILE dialogs and the list of log files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/next.h"
#include "ui/system.h"

namespace qx0z {

Next runLoadDialog(System& sys);  // ends at the main menu
// LOAD FILE with `name` typed: the log named when the program starts. Over a log that
// holds changes no file holds (one recovered from the journal) it asks first, as Enter
// in the dialog does, and Esc keeps that log with the dialog's editor on the name;
// otherwise nothing is lost and it loads at once. Loaded, FILE LOADED shows until a key
// and the main menu follows; a failure is reported in the dialog, whose editor then
// goes on with the name.
Next loadNamedLog(System& sys, const std::string& name);
// The name of a log file given on the command line as LOAD FILE would take it typed:
// capitals, up to 22 letters, digits, ":" and "\"; a trailing ".FDD" in any case is the
// extension. Nothing when the dialog could not take it.
std::optional<std::string> logNameFromArgument(std::string_view argument);
Next runSaveDialog(System& sys);  // ends at the LOG screen

}  // namespace qx0z
