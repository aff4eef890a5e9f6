// Placeholder until this screen is built: returns at once.
#include "files/file_dialogs.h"

namespace qx0z {

Next runLoadDialog(System&) { return Next::mainMenu; }
Next runSaveDialog(System&) { return Next::logScreen; }

}  // namespace qx0z
