// Placeholder until this screen is built: returns at once.
#include "logging/log_screen.h"

namespace qx0z {

Next runLogScreen(System&) { return Next::mainMenu; }
Next selectBandMode(System&) { return Next::logScreen; }

}  // namespace qx0z
